#pragma once
// A serial line with every write recorded, so that tests can check the exact bytes of each
// command.
#include "platform/Bytes.h"
#include "support/ForwardingSerialLine.h"
#include <vector>

namespace ombrel::test {

class RecordingLine : public ForwardingSerialLine {
public:
    explicit RecordingLine(SerialLine& line) : ForwardingSerialLine(line) {}

    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        writes.emplace_back(data, data + length);
        return ForwardingSerialLine::write(data, length);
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
};

} // namespace ombrel::test
