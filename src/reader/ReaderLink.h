#pragma once
// The serial link to the reader: the port it answered on, the receive buffer every answer is
// read from, and the one exchange pattern of every command (Purge, send, AnswerWait).
// FindReader scans the ports standing for COM1..COM4 and keeps the port of the first device
// that answers the wake-up probe.
#include "platform/Bytes.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"
#include "reader/PortProbe.h"
#include "reader/PortList.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

// What one port did during the last FindReader, for diagnostics.
struct PortOutcome {
    enum class Result { OpenFailed, NoAnswer, Answered };
    int comNumber = 0;
    std::string device;
    Result result = Result::NoAnswer;
    std::string error; // why the open failed
    // What the system said of a port that failed or did not answer, when an probe was set.
    std::optional<PortFacts> facts;
};

class ReaderLink {
public:
    static constexpr std::size_t kReceiveBufferSize = 1024;
    // Each read takes at most this many bytes, so answers build up over several receive steps.
    static constexpr std::size_t kReceiveStep = 10;
    // A read with nothing waiting gives up after this long.
    static constexpr int kReadWaitMs = 5;

    ReaderLink(SerialLine& line, Clock& clock);
    ReaderLink(const ReaderLink&) = delete;
    ReaderLink& operator=(const ReaderLink&) = delete;

    // The devices standing for COM1..COM4, in that order (at most four are used).
    void setPorts(std::vector<std::string> devices);
    // Asked about the ports of a scan that finds no reader, and about the system's USB-serial
    // adapters; none by default.
    void setPortProbe(PortProbe* probe) { m_probe = probe; }

    // Scans COM1..COM4 at the speed of baudIndex. On success the port stays open and comNumber
    // (when given) is set to the COM number that answered.
    [[nodiscard]] bool FindReader(Byte baudIndex, int* comNumber = nullptr);
    void ClosePort();
    bool isOpen() const { return m_line.isOpen(); }
    // The device of the port in use, empty when none is open.
    const std::string& portDevice() const { return m_device; }
    const std::vector<PortOutcome>& lastScan() const { return m_lastScan; }
    // The adapters as the probe saw them after the last scan that found no reader.
    const AdapterFacts& lastAdapters() const { return m_lastAdapters; }

    void Purge();
    void send(const Byte* data, std::size_t length);
    void send(ConstBytes bytes) { send(bytes.data(), bytes.size()); }

    // Receives until test(*this) accepts or budgetMs has passed by the tick counter. The test
    // is applied after every receive step, including the one during which the budget runs out.
    template <class Test> [[nodiscard]] bool AnswerWait(std::uint32_t budgetMs, Test&& test) {
        std::uint32_t remaining = budgetMs;
        std::uint32_t last = m_clock.tickMs();
        do {
            receiveStep();
            if (test(*this))
                return true;
            std::uint32_t now = m_clock.tickMs();
            if (now != last) {
                std::uint32_t elapsed = now - last;
                last = now;
                remaining = elapsed > remaining ? 0 : remaining - elapsed;
            }
        } while (remaining > 0);
        return false;
    }

    // Bytes received since the last Purge; positions not yet received read as 0.
    const std::array<Byte, kReceiveBufferSize>& ReceiveBuffer() const { return m_buffer; }
    Byte at(std::size_t offset) const { return offset < m_buffer.size() ? m_buffer[offset] : 0; }
    std::uint32_t receiveCount() const { return m_count; }
    // True when the answer marks 'A', 'I' stand at offsets 1 and 2.
    bool hasAnswerMarks() const;
    // True when the answer marks and the answer code `code` stand at offsets 1 to 3.
    bool hasAnswer(Byte code) const;

    Byte BaudIndex() const { return m_baudIndex; }
    Clock& clock() { return m_clock; }

private:
    void receiveStep();
    bool probePort();
    void pulseLines();

    SerialLine& m_line;
    Clock& m_clock;
    std::vector<std::string> m_ports;
    std::string m_device;
    std::vector<PortOutcome> m_lastScan;
    PortProbe* m_probe = nullptr;
    AdapterFacts m_lastAdapters;
    std::array<Byte, kReceiveBufferSize> m_buffer{};
    std::uint32_t m_count = 0;
    Byte m_baudIndex = 0;
};

} // namespace ombrel
