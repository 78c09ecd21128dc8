#pragma once
// Made-up content for the demo media: full-width Shift-JIS titles and 16 x 16 icon frames.
#include "platform/Bytes.h"
#include <array>
#include <string_view>
#include <vector>

namespace ombrel::vreader::demo {

inline constexpr std::size_t kIconSide = 16;
inline constexpr std::size_t kIconFrameSize = kIconSide * kIconSide / 2; // 4 bits per pixel

// 16 rows of 16 hexadecimal digits, each the program's display colour of one pixel.
using IconArt = std::array<std::string_view, kIconSide>;

// Full-width Shift-JIS for capitals, digits, blank, ':' and '-'; anything else becomes a blank.
std::vector<Byte> fullWidthTitle(std::string_view text);

// One card icon frame: rows top row first, 8 bytes a row, the left pixel of each byte in its
// low nibble. The card stores each colour with its four bits reversed, as the program reads it.
std::array<Byte, kIconFrameSize> iconFrame(const IconArt& art);

const IconArt& flowerIcon();
const IconArt& puzzleBoxIcon();
// Three frames of a ball bouncing on the ground.
std::array<Byte, kIconFrameSize> bouncingBallFrame(int frame);

} // namespace ombrel::vreader::demo
