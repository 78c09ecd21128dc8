#pragma once
// The icon of a PlayStation save: three 16 x 16 frames of 4-bit pixels on the card, decoded into
// three images of one palette index per pixel, shown with a fixed palette.
#include "card/FrameSource.h"
#include "card/PsLayout.h"
#include "platform/Bytes.h"
#include <array>
#include <optional>
#include <span>

namespace ombrel::ps {

inline constexpr std::size_t kIconSide = 16;
inline constexpr std::size_t kIconPixels = kIconSide * kIconSide; // 256
inline constexpr std::size_t kIconImageCount = kIconFrameCount;   // 3

// One image: a palette index 0..15 per pixel, rows bottom row first, pixels left to right.
using IconImage = std::array<Byte, kIconPixels>;
using DecodedIcon = std::array<IconImage, kIconImageCount>;

struct Rgb {
    Byte red;
    Byte green;
    Byte blue;
    bool operator==(const Rgb&) const = default;
};

// The colours of the palette indices; colour data stored on the card is not used.
inline constexpr std::array<Rgb, 16> IconPalette = {{
    {0, 0, 0},
    {139, 0, 0},
    {0, 100, 0},
    {255, 0, 255},
    {0, 0, 139},
    {139, 0, 139},
    {95, 158, 160},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 105, 180},
    {135, 206, 235},
    {255, 255, 255},
}};

// Decodes the three icon frames (frames 1..3 of a save's first block, in order). A card pixel of
// value p is stored as p with its four bits reversed, which is the index into IconPalette.
DecodedIcon DecodeIcon(std::span<const Byte, kIconBytes> frames);

// Only an icon flagged as animated shows its three images; any other keeps the first image
// still by copying it over the other two.
void selectIconFrames(DecodedIcon& icon, Byte iconFlag);

// The icon a save shows: its three images as selectIconFrames leaves them, and whether the icon
// flag asks for them to be stepped through.
struct SaveIcon {
    DecodedIcon images{};
    bool animated = false;
    bool operator==(const SaveIcon&) const = default;
};

// Reads the title frame (for the icon flag) and the three icon frames of the save whose first
// block is `block`, and returns the icon to show; nothing when a frame cannot be read.
std::optional<SaveIcon> readSaveIcon(FrameSource& source, int block);

// The image index shown by every animated icon: 0, 1, 2, 0, ... one step per tick.
class IconAnimation {
public:
    std::size_t frame() const { return m_frame; }
    void advance() { m_frame = (m_frame + 1) % kIconImageCount; }

private:
    std::size_t m_frame = 0;
};

} // namespace ombrel::ps
