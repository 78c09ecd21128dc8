#pragma once
// The ID block of an N64 pak: 32 bytes, stored four times on page 0.
#include "card/N64Layout.h"
#include "platform/Bytes.h"
#include <array>
#include <cstdint>

namespace ombrel {

using IdBlockBytes = std::array<Byte, n64::kIdBlockSize>;

// The 16-bit sum of the fourteen big-endian words at block bytes 0..27.
std::uint16_t idChecksum(ConstBytes idBlock);
// Writes the checksum at 28..29 and, at 30..31, its complement to 0xFFF2 that a console
// expects beside it.
void setIdChecksums(Bytes idBlock);
// Writes the block at each of its four places on page 0.
void placeIdBlockCopies(Bytes page0, ConstBytes idBlock);

// Parts of the ID area check (PakIdArea.h), each on page 0 as read: bytes 56..58 are 0, 1, 1
// (a console's or our own format) or FF FF 01 (an emulator's); the copies at 96, 128 and 192
// equal the block at 32.
bool idFormatBytesValid(ConstBytes page0);
bool idCopiesAgree(ConstBytes page0);

} // namespace ombrel
