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

// The checks a pak must pass to count as formatted, each on page 0 as read.
bool idFormatBytesValid(ConstBytes page0);
bool idCopiesAgree(ConstBytes page0);
// Compares the first copy's checksum field with the sum of its words; the complement at
// 30..31 is not looked at, so blocks written before it was kept right still count.
bool idChecksumValid(ConstBytes page0);

} // namespace ombrel
