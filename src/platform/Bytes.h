#pragma once
// Byte-order helpers for the card, pak, file and protocol layouts. Every multi-byte field is read
// and written through these, so the byte order is said where the field is used.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ombrel {

using Byte = std::uint8_t;
using Bytes = std::span<Byte>;
using ConstBytes = std::span<const Byte>;

inline std::uint16_t readBe16(const Byte* p) {
    return std::uint16_t((p[0] << 8) | p[1]);
}
inline std::uint16_t readLe16(const Byte* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
inline std::uint32_t readLe32(const Byte* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void writeBe16(Byte* p, std::uint16_t v) {
    p[0] = Byte(v >> 8);
    p[1] = Byte(v);
}
inline void writeLe16(Byte* p, std::uint16_t v) {
    p[0] = Byte(v);
    p[1] = Byte(v >> 8);
}
inline void writeLe32(Byte* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = Byte(v >> (8 * i));
}
inline Byte lowByte(unsigned v) {
    return Byte(v & 0xFF);
}
inline Byte highByte(unsigned v) {
    return Byte((v >> 8) & 0xFF);
}

// The byte with its bit order reversed: bit 0 becomes bit 7, bit 1 bit 6, and so on.
constexpr Byte reverseBits(Byte b) {
    Byte r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= Byte(0x80u >> i);
    return r;
}

// Plain 8-bit XOR over a range of bytes.
inline Byte xorBytes(ConstBytes bytes, Byte seed = 0) {
    for (Byte b : bytes)
        seed ^= b;
    return seed;
}

} // namespace ombrel
