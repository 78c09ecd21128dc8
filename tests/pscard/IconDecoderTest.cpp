/*
 * Checks how icon frames of a card become images of 16 by 16 palette indexes, and which images a
 * save shows. The decoder is tested on bare frames first, then through a card whose saves have
 * still and animated icons. A save's icon is read from frames 1 to 3 of its first block, and the
 * slots follow the display order of the scanned directory.
 */
#include "card/IconDecoder.h"
#include "PsCardFixture.h"
#include "card/PsEntries.h"
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::ps;

namespace {

// Swaps bit 0 with bit 3 and bit 1 with bit 2, so 0x1 becomes 0x8 and 0xE becomes 0x7.
constexpr Byte reverse4(Byte p) {
    return Byte(((p & 1) << 3) | ((p & 2) << 1) | ((p & 4) >> 1) | ((p & 8) >> 3));
}

// Card pixel (row, column) of an icon frame: rows top first, 8 bytes per row, left pixel in the
// low nibble.
void setCardPixel(std::array<Byte, kIconBytes>& frames, int image, int row, int column,
                  Byte value) {
    // Image 1, row 15, column 15 is byte 128 + 120 + 7 = 255, high nibble. The value must fit in
    // four bits, or it would spill into the neighbouring pixel.
    Byte& b =
        frames[std::size_t(image) * kFrameSize + std::size_t(row) * 8 + std::size_t(column) / 2];
    if (column % 2 == 0)
        b = Byte((b & 0xF0) | value);
    else
        b = Byte((b & 0x0F) | (value << 4));
}

Byte imagePixel(const IconImage& image, int row, int column) {
    return image[std::size_t(15 - row) * 16 + std::size_t(column)]; // rows stored bottom first
}

} // namespace

TEST(IconDecoder, AlternatingNibblesGiveBlackAndGreyColumns) {
    std::array<Byte, kIconBytes> frames{};
    // In 0x10 the low nibble 0 is the left pixel and the high nibble 1 the right one, which
    // reversed gives 8 in the odd columns. Only the first frame is filled, so the second image
    // must stay zero.
    std::fill_n(frames.begin(), kFrameSize, Byte(0x10));
    DecodedIcon icon = DecodeIcon(frames);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            ASSERT_EQ(imagePixel(icon[0], row, column), column % 2 ? 8 : 0) << row << "," << column;
    EXPECT_EQ(IconPalette[8], (Rgb{128, 128, 128}));
    EXPECT_EQ(icon[1], IconImage{});
}

TEST(IconDecoder, EachCardPixelLandsInPlaceWithItsBitsReversed) {
    struct Case {
        int image, row, column;
        Byte value;
    };
    const Case cases[] = {{0, 0, 0, 1},   {0, 0, 1, 2},    {1, 15, 15, 3}, {2, 3, 8, 8},
                          {0, 7, 5, 0xE}, {1, 0, 15, 0x5}, {2, 15, 0, 0xF}};
    for (const Case& c : cases) {
        std::array<Byte, kIconBytes> frames{};
        setCardPixel(frames, c.image, c.row, c.column, c.value);
        DecodedIcon icon = DecodeIcon(frames);
        for (int f = 0; f < 3; ++f)
            for (int row = 0; row < 16; ++row)
                for (int column = 0; column < 16; ++column) {
                    // One pixel is set per case, and the other 767 of the three images must stay
                    // 0, which catches swapped rows, columns or nibbles.
                    bool here = f == c.image && row == c.row && column == c.column;
                    ASSERT_EQ(imagePixel(icon[std::size_t(f)], row, column),
                              here ? reverse4(c.value) : 0)
                        << "case " << c.image << "/" << c.row << "/" << c.column;
                }
    }
}

TEST(IconDecoder, OnlyTheAnimatedFlagShowsThreeImages) {
    test::PsCard card;
    card.addSave({4, 7}, test::sjis("STILL"), 0x12);
    card.addSave({5}, test::sjis("MOVING"), 0x13);
    // Each frame gets its own first byte, such as 0x14, 0x24 and 0x34 for block 4. Equal images of
    // the still save therefore come from its flag and not from equal data.
    for (int block : {4, 5})
        for (int f = 1; f <= 3; ++f)
            card.frame(std::size_t(block) * 64 + std::size_t(f))[0] = Byte(0x10 * f + block);
    MemoryFrameSource source = card.source();

    std::optional<SaveIcon> still = readSaveIcon(source, 4);
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->animated);
    EXPECT_EQ(still->images[1], still->images[0]);
    EXPECT_EQ(still->images[2], still->images[0]);
    std::optional<SaveIcon> moving = readSaveIcon(source, 5);
    ASSERT_TRUE(moving);
    EXPECT_TRUE(moving->animated);
    EXPECT_NE(moving->images[1], moving->images[0]);
    EXPECT_NE(moving->images[2], moving->images[1]);
    EXPECT_FALSE(readSaveIcon(source, 16));

    DirectoryTables tables;
    ASSERT_TRUE(ScanDirectory(source, tables));
    IconSlots slots = readIconSlots(source, tables);
    // Slots count from 0 and follow the list positions. Blocks 4 and 7 form one save, so both show
    // the icon of block 4; block 5 comes next, and the free position after it has no icon.
    EXPECT_EQ(slots[0], still);
    EXPECT_EQ(slots[1], still);
    EXPECT_EQ(slots[2], moving);
    EXPECT_FALSE(slots[3]);

    IconAnimation animation;
    std::vector<std::size_t> frames;
    // After the third image the animation starts over at 0.
    for (int i = 0; i < 4; ++i, animation.advance())
        frames.push_back(animation.frame());
    EXPECT_EQ(frames, (std::vector<std::size_t>{0, 1, 2, 0}));
}
