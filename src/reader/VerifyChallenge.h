#pragma once
// The handshake digest: the reader proves itself by answering the 16 challenge bytes with this
// value. CRC-8/SMBUS: polynomial 0x07, initial value 0, no reflection, no final XOR.
#include "platform/Bytes.h"

namespace ombrel {

inline constexpr std::size_t kChallengeLength = 16;

constexpr Byte crc8Smbus(const Byte* data, std::size_t length) {
    Byte crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? Byte((crc << 1) ^ 0x07) : Byte(crc << 1);
    }
    return crc;
}

inline Byte VerifyChallenge(ConstBytes challenge) {
    return crc8Smbus(challenge.data(), challenge.size());
}

} // namespace ombrel
