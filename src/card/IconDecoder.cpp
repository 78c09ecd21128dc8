#include "card/IconDecoder.h"
#include <array>

namespace ombrel::ps {

namespace {

// Palette index of each card byte's two pixels: [0] from its low four bits, [1] from its high
// four, each with its bits reversed.
constexpr std::array<std::array<Byte, 2>, 256> kPixelPairs = [] {
    std::array<std::array<Byte, 2>, 256> pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b) {
        const Byte reversed = reverseBits(Byte(b));
        pairs[b] = {Byte(reversed >> 4), Byte(reversed & 0x0F)};
    }
    return pairs;
}();

constexpr std::size_t kBytesPerRow = kIconSide / 2;

// The card holds the rows top row first, two pixels a byte, the left pixel in the low four bits.
void decodeImage(std::span<const Byte, kIconBytes> frames, std::size_t f, IconImage& image) {
    for (std::size_t y = 0; y < kIconSide; ++y) {
        const Byte* card = frames.data() + f * kFrameSize + y * kBytesPerRow;
        Byte* row = image.data() + (kIconSide - 1 - y) * kIconSide;
        for (std::size_t x = 0; x < kBytesPerRow; ++x) {
            const std::array<Byte, 2>& pair = kPixelPairs[card[x]];
            row[2 * x] = pair[0];
            row[2 * x + 1] = pair[1];
        }
    }
}

} // namespace

DecodedIcon DecodeIcon(std::span<const Byte, kIconBytes> frames) {
    DecodedIcon icon;
    for (std::size_t f = 0; f < kIconImageCount; ++f)
        decodeImage(frames, f, icon[f]);
    return icon;
}

void selectIconFrames(DecodedIcon& icon, Byte iconFlag) {
    if (iconFlag == kAnimatedIcon)
        return;
    for (std::size_t f = 1; f < kIconImageCount; ++f)
        icon[f] = icon[0];
}

std::optional<SaveIcon> readSaveIcon(FrameSource& source, int block) {
    if (!isSaveBlock(block))
        return std::nullopt;
    unsigned first = unsigned(frameOfBlock(block));
    std::array<Byte, kFrameSize> titleFrame{};
    std::array<Byte, kIconBytes> iconFrames{};
    if (!source.readFrame(first, titleFrame))
        return std::nullopt;
    for (std::size_t f = 0; f < kIconFrameCount; ++f) {
        Bytes out = std::span(iconFrames).subspan(f * kFrameSize, kFrameSize);
        if (!source.readFrame(first + unsigned(kFirstIconFrame + f), out))
            return std::nullopt;
    }
    // The images of an icon that does not step are all its first image: only that is decoded.
    SaveIcon icon;
    icon.animated = titleFrame[kIconFlagOffset] == kAnimatedIcon;
    const std::size_t decoded = icon.animated ? kIconImageCount : 1;
    for (std::size_t f = 0; f < decoded; ++f)
        decodeImage(iconFrames, f, icon.images[f]);
    selectIconFrames(icon.images, titleFrame[kIconFlagOffset]);
    return icon;
}

} // namespace ombrel::ps
