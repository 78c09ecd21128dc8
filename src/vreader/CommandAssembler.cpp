#include "vreader/CommandAssembler.h"
#include <array>

namespace ombrel::vreader {

namespace {

struct OpcodeInfo {
    Command command;
    std::size_t length; // 0: the write data phase, whose length depends on the reader kind
};

// An unknown byte falls out of the switch and gives nothing, which sends push into rescan.
std::optional<OpcodeInfo> lookUp(Byte opcode) {
    switch (wire::Opcode(opcode)) {
    case wire::Opcode::Handshake:
        return OpcodeInfo{Command::Handshake, wire::kHandshakeLength};
    case wire::Opcode::Status:
        return OpcodeInfo{Command::Status, wire::kStatusLength};
    case wire::Opcode::ReadFrame:
        return OpcodeInfo{Command::ReadFrame, wire::kReadFrameLength};
    case wire::Opcode::WriteAddress:
        return OpcodeInfo{Command::WriteAddress, wire::kWriteAddressLength};
    case wire::Opcode::WriteData:
        return OpcodeInfo{Command::WriteData, 0};
    case wire::Opcode::ChangePage:
        return OpcodeInfo{Command::ChangePage, wire::kChangePageLength};
    case wire::Opcode::OnOff:
        return OpcodeInfo{Command::OnOff, wire::kOnOffLength};
    case wire::Opcode::Wake:
        return OpcodeInfo{Command::Wake, wire::kWakeLength};
    }
    return std::nullopt;
}

} // namespace

void CommandAssembler::reset() {
    m_step = Step::Idle;
    m_bytes.clear();
    m_expected = 0;
    m_probeCount = 0;
}

std::optional<ReceivedCommand> CommandAssembler::push(Byte b) {
    switch (m_step) {
    case Step::Idle:
        if (b == wire::kHeader[0]) {
            m_bytes.clear();
            m_bytes.push_back(b);
            m_step = Step::HeaderA;
        } else if (b == wire::kProbeByte) {
            m_probeCount = 1;
            m_step = Step::ProbeRun;
        }
        return std::nullopt;
    case Step::HeaderA:
        if (b != wire::kHeader[1])
            return rescan(b);
        m_bytes.push_back(b);
        m_step = Step::HeaderI;
        return std::nullopt;
    case Step::HeaderI:
        if (b != wire::kHeader[2])
            return rescan(b);
        m_bytes.push_back(b);
        m_step = Step::Opcode;
        return std::nullopt;
    case Step::Opcode: {
        const std::optional<OpcodeInfo> info = lookUp(b);
        if (!info)
            return rescan(b);
        m_command = info->command;
        m_expected = info->length ? info->length : m_writeDataLength;
        m_bytes.push_back(b);
        m_step = Step::Arguments;
        if (m_bytes.size() < m_expected)
            return std::nullopt;
        break;
    }
    case Step::Arguments:
        m_bytes.push_back(b);
        if (m_bytes.size() < m_expected)
            return std::nullopt;
        break;
    case Step::ProbeRun:
        if (b != wire::kProbeByte) {
            reset();
            return push(b);
        }
        if (++m_probeCount < wire::kProbeLength)
            return std::nullopt;
        reset();
        return ReceivedCommand{Command::Probe,
                               std::vector<Byte>(wire::kProbeLength, wire::kProbeByte)};
    }
    // The command gets a copy of its exact size; m_bytes keeps its buffer for the next one.
    ReceivedCommand done{m_command, m_bytes};
    reset();
    return done;
}

// The header seen so far did not lead to a command: look for a new header in what follows its
// first byte, so that "IAIAI" + opcode still finds the command at the second 'I'.
std::optional<ReceivedCommand> CommandAssembler::rescan(Byte b) {
    // At most the header's last two bytes and b: a rescan happens before the opcode is taken.
    std::array<Byte, std::size(wire::kHeader)> pending{};
    std::size_t count = 0;
    for (std::size_t i = 1; i < m_bytes.size(); ++i)
        pending[count++] = m_bytes[i];
    pending[count++] = b;
    reset();
    std::optional<ReceivedCommand> done;
    for (std::size_t i = 0; i < count; ++i)
        if (auto c = push(pending[i]))
            done = std::move(c);
    return done;
}

} // namespace ombrel::vreader
