/*
 * Finds the port the reader is on and collects its answers. A scan opens each port in turn, sets
 * the speed, pulses the control lines and sends the wake-up probe, stopping at the first answer.
 * Afterwards each command purges, sends and lets AnswerWait() call receiveStep(), which appends
 * bytes to the one shared buffer until the caller's test accepts them.
 */
#include "reader/ReaderLink.h"
#include "reader/Protocol.h"
#include <algorithm>
#include <utility>

namespace ombrel {

using namespace protocol;

ReaderLink::ReaderLink(SerialLine& line, Clock& clock) : m_line(line), m_clock(clock) {}

void ReaderLink::setPorts(std::vector<std::string> devices) {
    if (devices.size() > kComPortCount)
        devices.resize(kComPortCount);
    m_ports = std::move(devices);
}

bool ReaderLink::FindReader(Byte baudIndex, int* comNumber) {
    m_lastScan.clear();
    m_lastAdapters = {};
    ClosePort();
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        ClosePort();
        // The number follows the position in the list, so a port that fails to open still uses up
        // its number: the third device is COM3 either way.
        const int com = int(i) + 1;
        PortOutcome outcome;
        outcome.comNumber = com;
        outcome.device = m_ports[i];
        if (!m_line.open(outcome.device, outcome.error)) {
            outcome.result = PortOutcome::Result::OpenFailed;
            m_lastScan.push_back(std::move(outcome));
            continue;
        }
        m_device = outcome.device;
        Purge();
        m_baudIndex = baudIndex;
        m_line.configure(LineSettings{kBaudRates[baudSlot(baudIndex)]});
        pulseLines();
        bool answered = probePort();
        outcome.result = answered ? PortOutcome::Result::Answered : PortOutcome::Result::NoAnswer;
        m_lastScan.push_back(std::move(outcome));
        if (answered) {
            if (comNumber)
                *comNumber = com;
            return true;
        }
    }
    // The last port that opened stays open until the next scan or ClosePort.
    if (m_probe) {
        // Only a scan without a reader gets here, so after a successful one the facts and adapters
        // stay empty.
        for (PortOutcome& port : m_lastScan)
            port.facts = m_probe->inspectPort(port.device,
                                                  port.result != PortOutcome::Result::OpenFailed);
        m_lastAdapters = m_probe->inspectAdapters();
    }
    return false;
}

// Both lines go up, down and up again, each level held for kLinePulseMs, and they stay raised for
// the probe that follows.
void ReaderLink::pulseLines() {
    m_line.setRts(true);
    m_line.setDtr(true);
    m_clock.sleepMs(kLinePulseMs);
    m_line.setRts(false);
    m_line.setDtr(false);
    m_clock.sleepMs(kLinePulseMs);
    m_line.setRts(true);
    m_line.setDtr(true);
    m_clock.sleepMs(kLinePulseMs);
}

bool ReaderLink::probePort() {
    std::array<Byte, kProbeLength> probe;
    probe.fill(kProbeByte);
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        Purge();
        send(probe.data(), probe.size());
        if (AnswerWait(kProbeBudgetMs, [](const ReaderLink& l) { return l.hasAnswerMarks(); }))
            return true;
    }
    return false;
}

void ReaderLink::ClosePort() {
    if (m_line.isOpen())
        m_line.close();
    m_device.clear();
}

// Zeroing the bytes matters as much as the count: hasAnswerMarks() does not look at the count, so
// marks left from an earlier answer would pass for a new one.
void ReaderLink::Purge() {
    if (m_line.isOpen())
        m_line.purge();
    m_count = 0;
    m_buffer.fill(0);
}

// Nothing is reported when the port is closed or the write falls short; the caller notices through
// the missing answer.
void ReaderLink::send(const Byte* data, std::size_t length) {
    if (m_line.isOpen())
        m_line.write(data, length);
}

bool ReaderLink::hasAnswerMarks() const {
    return m_buffer[kAnswerMark1Offset] == kAnswerMark1 &&
           m_buffer[kAnswerMark2Offset] == kAnswerMark2;
}

bool ReaderLink::hasAnswer(Byte code) const {
    return hasAnswerMarks() && m_buffer[kAnswerCodeOffset] == code;
}

void ReaderLink::receiveStep() {
    if (!m_line.isOpen()) {
        // Without a port the wait passes as a read with nothing arriving would.
        m_clock.sleepMs(kReadWaitMs);
        return;
    }
    // Near the end the step shrinks: with 1020 bytes held, room is 4 and at most 4 are read
    // instead of 10, so the buffer is never overrun.
    std::size_t room = kReceiveBufferSize - m_count;
    if (room == 0) {
        // A full buffer keeps its bytes; whatever else arrives during the wait is dropped.
        Byte discard[kReceiveStep];
        m_line.read(discard, kReceiveStep, kReadWaitMs);
        return;
    }
    std::size_t got =
        m_line.read(m_buffer.data() + m_count, std::min(room, kReceiveStep), kReadWaitMs);
    m_count += std::uint32_t(std::min(got, room));
}

} // namespace ombrel
