#pragma once
// A serial line that hands every call on to another line. Wrappers that watch the traffic for
// tests and benchmarks (a recorder, a byte counter) derive from it and override only what they
// watch.
#include "platform/SerialLine.h"

namespace ombrel {

class ForwardingSerialLine : public SerialLine {
public:
    explicit ForwardingSerialLine(SerialLine& line) : m_line(line) {}

    [[nodiscard]] bool open(const std::string& device, std::string& error) override {
        return m_line.open(device, error);
    }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    void configure(const LineSettings& settings) override { m_line.configure(settings); }
    void setRts(bool raised) override { m_line.setRts(raised); }
    void setDtr(bool raised) override { m_line.setDtr(raised); }
    void purge() override { m_line.purge(); }
    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        return m_line.write(data, length);
    }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        return m_line.read(buffer, maxLength, timeoutMs);
    }

private:
    SerialLine& m_line;
};

} // namespace ombrel
