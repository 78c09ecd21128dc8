#include "card/IconDecoder.h"
#include <algorithm>

namespace ombrel::ps {

DecodedIcon DecodeIcon(std::span<const Byte, kIconBytes> frames) {
    DecodedIcon icon{};
    for (std::size_t f = 0; f < kIconImageCount; ++f) {
        IconImage& image = icon[f];
        // With the bits reversed, the pixel pairs fill the image from its end: the card's top row
        // becomes the last row, and each row comes out mirrored.
        for (std::size_t i = 0; i < kFrameSize; ++i) {
            Byte reversed = reverseBits(frames[f * kFrameSize + i]);
            image[kIconPixels - 1 - 2 * i] = Byte(reversed >> 4);
            image[kIconPixels - 2 - 2 * i] = Byte(reversed & 0x0F);
        }
        for (std::size_t row = 0; row < kIconSide; ++row) {
            auto begin = image.begin() + std::ptrdiff_t(row * kIconSide);
            std::reverse(begin, begin + std::ptrdiff_t(kIconSide));
        }
    }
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
    SaveIcon icon{DecodeIcon(iconFrames), titleFrame[kIconFlagOffset] == kAnimatedIcon};
    selectIconFrames(icon.images, titleFrame[kIconFlagOffset]);
    return icon;
}

} // namespace ombrel::ps
