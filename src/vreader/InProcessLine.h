#pragma once
// A serial line that talks to virtual readers in the same process: what the program writes goes
// straight into the device model, and its answers come back when the model says they are due,
// by a VirtualClock. A read with nothing due moves the clock on to the next answer or by its
// whole wait, so a wait for an answer that never comes costs no real time. Tests and benchmarks
// use it to run the reader against the model without a pseudo-terminal.
//
// Several devices may be attached, each under a port name; open() takes the named one, and any
// other name fails as a missing device does. Purge discards what has arrived; answers still on
// their way (not yet due) arrive later, as on a real line.
//
// Not thread-safe: one thread uses the line at a time (the reader's owner).
#include "platform/Bytes.h"
#include "platform/SerialLine.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace ombrel::vreader {

class InProcessLine : public SerialLine {
public:
    static constexpr const char* kDefaultPort = "/dev/ombrel-virtual";

    explicit InProcessLine(VirtualClock& clock) : m_clock(clock) {}
    InProcessLine(VirtualReader& device, VirtualClock& clock) : m_clock(clock) {
        attach(kDefaultPort, device);
    }

    // The device answers on the port named `port`.
    void attach(const std::string& port, VirtualReader& device) { m_devices[port] = &device; }

    [[nodiscard]] bool open(const std::string& device, std::string& error) override;
    void close() override;
    bool isOpen() const override { return m_device != nullptr; }
    void configure(const LineSettings&) override {}
    void setRts(bool) override {}
    void setDtr(bool) override {}
    void purge() override;
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override;

private:
    struct Arrival {
        std::vector<Byte> bytes;
        std::size_t taken = 0;
        std::chrono::microseconds due{0};
    };

    VirtualClock& m_clock;
    std::map<std::string, VirtualReader*> m_devices;
    VirtualReader* m_device = nullptr;
    std::deque<Arrival> m_arrivals;
    std::chrono::microseconds m_lineFreeAt{0};
    std::chrono::microseconds m_lastInput{0};
};

} // namespace ombrel::vreader
