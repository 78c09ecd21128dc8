#pragma once
// Assembles whole commands from the byte stream the program sends. Commands may arrive split
// over several reads or joined in one; bytes that cannot start a command are dropped until the
// next "IAI" header or probe run.
#include "platform/Bytes.h"
#include "vreader/WireProtocol.h"
#include <cstddef>
#include <optional>
#include <vector>

namespace ombrel::vreader {

enum class Command {
    Probe,
    Handshake,
    Status,
    ReadFrame,
    WriteAddress,
    WriteData,
    ChangePage,
    OnOff,
    Wake
};

struct ReceivedCommand {
    Command command;
    std::vector<Byte> bytes; // the whole command, header included (the probe: its 'X' run)
};

class CommandAssembler {
public:
    // The data phase of a write is 137 bytes on a PlayStation reader and 261 on an N64 reader.
    void setWriteDataLength(std::size_t length) { m_writeDataLength = length; }

    // Feeds one byte; returns the command it completes, if any.
    std::optional<ReceivedCommand> push(Byte b);
    void reset();
    bool hasPartialCommand() const { return m_step != Step::Idle; }

private:
    // One state per step of a command on the wire.
    enum class Step {
        Idle,      // between commands, looking for 'I' or 'X'
        HeaderA,   // saw 'I'
        HeaderI,   // saw "IA"
        Opcode,    // saw "IAI"
        Arguments, // collecting the arguments of a known opcode
        ProbeRun,  // inside a run of 'X'
    };

    std::optional<ReceivedCommand> rescan(Byte b);

    Step m_step = Step::Idle;
    std::vector<Byte> m_bytes;
    std::size_t m_expected = 0;
    Command m_command = Command::Status;
    std::size_t m_probeCount = 0;
    std::size_t m_writeDataLength = wire::kPsWriteDataLength;
};

} // namespace ombrel::vreader
