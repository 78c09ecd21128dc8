// Icon decoding of arbitrary icon frames and icon flags.
#include "FuzzInput.h"
#include "card/IconDecoder.h"
#include <algorithm>
#include <array>

using namespace ombrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    Byte flag = input.takeByte();
    std::array<Byte, ps::kIconBytes> frames{};
    // Input that ends early leaves the remaining icon bytes 0, so even an empty input decodes a
    // full set of frames.
    input.takeInto(frames);

    ps::DecodedIcon icon = ps::DecodeIcon(frames);
    for (const ps::IconImage& picture : icon)
        for (Byte pixel : picture)
            fuzz::require(pixel < ps::IconPalette.size(), "icon pixels index the palette");
    // The selection changes its argument in place, so it gets a copy and the decoded images stay
    // for comparison.
    ps::DecodedIcon shown = icon;
    ps::selectIconFrames(shown, flag);
    fuzz::require(shown[0] == icon[0], "the first image is kept");
    if (flag == ps::kAnimatedIcon)
        fuzz::require(shown == icon, "an animated icon keeps all its images");
    else
        fuzz::require(shown[1] == icon[0] && shown[2] == icon[0], "a still icon shows one image");

    // The same through a card: the save's title frame carries the flag.
    std::vector<Byte> block(ps::kBlockSize * 2);
    const std::size_t titleAt = ps::frameOfBlock(1) * ps::kFrameSize;
    block[titleAt + ps::kIconFlagOffset] = flag;
    // The icon frames directly follow the title frame. All else stays zero, so the read must work
    // without a directory entry.
    std::copy(frames.begin(), frames.end(), block.begin() + titleAt + ps::kFrameSize);
    MemoryFrameSource card(block, ps::kFrameSize);
    auto read = ps::readSaveIcon(card, 1);
    // Compared with the selected images: the read must apply the flag too.
    fuzz::require(read && read->images == shown, "a save's icon reads as decoded");
    // The buffer ends after blocks 0 and 1, just where block 2 would start.
    fuzz::require(!ps::readSaveIcon(card, 2), "an icon off the card reads as nothing");
    return 0;
}
