/*
 * Builds the byte sequences of the reader's commands and gathers its answers for the tests. Every
 * command goes through command(), which puts the four header bytes before the arguments; the other
 * builders only lay out arguments and checksums. The answer helpers pass bytes to a VirtualReader
 * and join the chunks it returns in order, which drops the delays between them.
 */
#pragma once
// Commands as the program puts them on the wire, and the reader's output joined back together.
#include "platform/Bytes.h"
#include "vreader/VirtualReader.h"
#include <vector>

namespace ombrel::vreader::test {

// The arguments are taken by value, so the header can be inserted into the copy without changing
// the caller's vector.
inline std::vector<Byte> command(Byte opcode, std::vector<Byte> arguments = {}) {
    // Built by prepending the header, which keeps GCC 12's bounds warning quiet.
    arguments.insert(arguments.begin(), {'I', 'A', 'I', opcode});
    return arguments;
}

inline std::vector<Byte> statusCommand() {
    return command(0x01);
}
// The frame number goes low byte first: frame 0x0102 is sent as 0x02, 0x01.
inline std::vector<Byte> readCommand(unsigned frame) {
    return command(0x02, {lowByte(frame), highByte(frame)});
}
inline std::vector<Byte> handshakeCommand(const std::vector<Byte>& challenge) {
    std::vector<Byte> args = {0x10};
    args.insert(args.end(), challenge.begin(), challenge.end());
    return command(0x00, args);
}
// Unlike in readCommand, the frame number goes high byte first, and both bytes are repeated
// through reverseBits.
inline std::vector<Byte> psWriteCommand(unsigned frame, const std::vector<Byte>& data) {
    const Byte hi = highByte(frame), lo = lowByte(frame);
    std::vector<Byte> args = {hi, lo, reverseBits(hi), reverseBits(lo)};
    args.insert(args.end(), data.begin(), data.end());
    // The checksum covers the four address bytes and the data, so it must be worked out before it
    // is itself appended.
    args.push_back(xorBytes(args));
    return command(0x04, args);
}
inline std::vector<Byte> n64AddressCommand(unsigned page) {
    return command(0x03, {lowByte(page), highByte(page)});
}
inline std::vector<Byte> n64WriteCommand(unsigned page, const std::vector<Byte>& data) {
    std::vector<Byte> args = data;
    // The page number is not sent in this command but counts in the checksum: page 0x0102
    // contributes 0x02 ^ 0x01 = 0x03. Give the same page to n64AddressCommand, which does send it.
    args.push_back(xorBytes(data, Byte(lowByte(page) ^ highByte(page))));
    return command(0x04, args);
}
inline std::vector<Byte> changePageCommand(Byte mode, Byte count) {
    return command(0x05, {mode, count});
}

inline std::vector<Byte> joined(const std::vector<OutputChunk>& chunks) {
    std::vector<Byte> all;
    for (const OutputChunk& c : chunks)
        all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    return all;
}

// Feeds bytes one at a time and collects all output.
inline std::vector<Byte> feedByteByByte(VirtualReader& reader, const std::vector<Byte>& bytes) {
    std::vector<Byte> all;
    for (Byte b : bytes) {
        // The view covers just the one byte b, so the reader sees each byte as a separate arrival
        // and may answer after any of them.
        auto out = joined(reader.receive(ConstBytes(&b, 1)));
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

inline std::vector<Byte> answerTo(VirtualReader& reader, const std::vector<Byte>& bytes) {
    return joined(reader.receive(bytes));
}

inline std::vector<Byte> concat(std::vector<Byte> a, const std::vector<Byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace ombrel::vreader::test
