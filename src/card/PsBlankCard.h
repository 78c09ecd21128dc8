#pragma once
// Block 0 of a freshly formatted PlayStation card: the header frame, fifteen never-used free
// directory entries, the broken-sector list, reserved frames and the write-test frame.
#include "card/PsLayout.h"
#include "platform/Bytes.h"
#include <array>

namespace ombrel::ps {

inline constexpr std::size_t kSectorListFirstFrame = 16; // broken-sector list: frames 16..35
inline constexpr std::size_t kSectorListLastFrame = 35;
inline constexpr std::size_t kReservedFirstFrame = 36; // reserved: frames 36..62, all 0xFF
inline constexpr std::size_t kReservedLastFrame = 62;
inline constexpr std::size_t kWriteTestFrame = 63;     // a copy of the header frame
inline constexpr std::size_t kSectorEntryMarkSize = 4; // bytes 0..3 of a sector-list entry

using FrameBytes = std::array<Byte, kFrameSize>;

// Frame `frame` (0..63) of a formatted card's block 0; every frame carries its checksum in byte
// 127. Frames outside block 0 come back as zeros.
FrameBytes blankSystemFrame(std::size_t frame);

} // namespace ombrel::ps
