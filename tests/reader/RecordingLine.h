#pragma once
// A serial line with every write recorded, so that tests can check the exact bytes of each
// command.
#include "platform/Bytes.h"
#include "platform/SerialLine.h"
#include <vector>

namespace ombrel::test {

class RecordingLine : public SerialLine {
public:
    explicit RecordingLine(SerialLine& line) : m_line(line) {}

    bool open(const std::string& device, std::string& error) override {
        return m_line.open(device, error);
    }
    void close() override { m_line.close(); }
    bool isOpen() const override { return m_line.isOpen(); }
    void configure(const LineSettings& settings) override { m_line.configure(settings); }
    void setRts(bool raised) override { m_line.setRts(raised); }
    void setDtr(bool raised) override { m_line.setDtr(raised); }
    void purge() override { m_line.purge(); }
    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        writes.emplace_back(data, data + length);
        return m_line.write(data, length);
    }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        return m_line.read(buffer, maxLength, timeoutMs);
    }

    // Writes whose opcode (byte 3) is `opcode`.
    std::vector<std::vector<Byte>> writesOf(Byte opcode) const {
        std::vector<std::vector<Byte>> found;
        for (const auto& w : writes)
            if (w.size() > 3 && w[0] == 'I' && w[1] == 'A' && w[2] == 'I' && w[3] == opcode)
                found.push_back(w);
        return found;
    }

    std::vector<std::vector<Byte>> writes;

private:
    SerialLine& m_line;
};

} // namespace ombrel::test
