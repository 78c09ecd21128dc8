/*
 * Runs the directory scan, the entry list and the icon reader on raw card images from the folder
 * named by OMBREL_SAMPLES. sampleCard loads the bytes and listCard turns them into tables, entries
 * and icon slots, which the tests compare with the known contents of each image. An empty image
 * means the sample is absent, and the test is then skipped rather than failed.
 */
#include "PsCardFixture.h"
#include "card/PsEntries.h"
#include <cstdlib>
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::ps;

namespace {

// The raw card image of a sample, or nothing when the samples are not available.
std::vector<Byte> sampleCard(const char* name) {
    const char* folder = std::getenv("OMBREL_SAMPLES");
    if (!folder)
        return {};
    std::filesystem::path path = std::filesystem::path(folder) / name;
    if (!std::filesystem::exists(path))
        return {};
    return test::readFile(path);
}

struct Listed {
    DirectoryTables tables;
    std::vector<DirectoryEntry> entries;
    IconSlots icons;
};

// The scan must come first, since both the entries and the icon slots are built from the tables it
// fills.
Listed listCard(std::vector<Byte>& image) {
    MemoryFrameSource source(image, kFrameSize);
    Listed listed;
    EXPECT_TRUE(ScanDirectory(source, listed.tables));
    listed.entries =
        listEntries(listed.tables, titlesFrom(source, TitleCut::CardPanel), ListingSide::Card);
    listed.icons = readIconSlots(source, listed.tables);
    return listed;
}

} // namespace

TEST(Samples, FullCardListsThirteenSavesAndNoFreeBlock) {
    std::vector<Byte> image = sampleCard("ps1-full-card-13-saves.mcd");
    if (image.empty())
        GTEST_SKIP() << "OMBREL_SAMPLES not set or sample missing";
    ASSERT_EQ(image.size(), kCardSize);
    ASSERT_TRUE(IsFormatted(std::span<const Byte, kFrameSize>(image.data(), kFrameSize)));
    Listed listed = listCard(image);

    EXPECT_EQ(listed.tables.FreeList[1], kNoBlock);
    ASSERT_EQ(listed.entries.size(), 15u);
    int titles = 0;
    for (const DirectoryEntry& e : listed.entries) {
        SCOPED_TRACE(e.position);
        EXPECT_EQ(e.block, e.position); // saves lie in block order, 8->9 and 11->12 included
        if (e.block == 9 || e.block == 12) {
            EXPECT_EQ(e.kind, EntryKind::LastPage);
            // Last pages carry the number of the game, not of the block. Block 9 has no title of
            // its own, so block 11 holds the tenth game and its second block, 12, names game 10.
            EXPECT_EQ(e.text, "Last page of game  " + std::to_string(e.block == 9 ? 8 : 10));
        } else {
            EXPECT_EQ(e.kind, EntryKind::Title);
            EXPECT_NE(e.text, "Null");
            ++titles;
        }
        EXPECT_TRUE(listed.icons[std::size_t(e.position - 1)]);
    }
    EXPECT_EQ(titles, 13);
    // Icon slots count from 0, so these are blocks 8 and 9, two blocks of one save showing the
    // same icon.
    EXPECT_EQ(listed.icons[7], listed.icons[8]);
    // Position 12 is only the last page, yet it must lead to the whole save of blocks 11 and 12.
    EXPECT_EQ(saveAtPosition(listed.tables, 12).blockCount, 2);
    for (int b = 1; b <= 15; ++b) {
        const Byte* d = image.data() + std::size_t(b) * kFrameSize;
        EXPECT_EQ(DirectoryChecksum(std::span<const Byte, kFrameSize>(d, kFrameSize)), d[127]);
    }
}

TEST(Samples, DeletedSaveListsAsFreeBlocksAfterTheLiveSave) {
    std::vector<Byte> image = sampleCard("ps1-card-deleted-save.mcd");
    if (image.empty())
        GTEST_SKIP() << "OMBREL_SAMPLES not set or sample missing";
    Listed listed = listCard(image);
    std::vector<int> order(listed.tables.DisplayOrder.begin() + 1,
                           listed.tables.DisplayOrder.end());
    // The live save in block 4 moves to the front and the others keep block order. Index 0 of
    // DisplayOrder is left out because positions start at 1.
    EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    ASSERT_EQ(listed.entries.size(), 15u);
    EXPECT_EQ(listed.entries[0].kind, EntryKind::Title);
    EXPECT_NE(listed.entries[0].text, "Null");
    for (std::size_t i = 1; i < 15; ++i)
        EXPECT_EQ(listed.entries[i].text, "Null");
    EXPECT_EQ(listed.tables.state[1], 0xA1);
    EXPECT_EQ(listed.tables.state[3], 0xA3);
    // Icons follow the display position: slot 0 belongs to block 4, the only live save.
    EXPECT_TRUE(listed.icons[0]);
    EXPECT_FALSE(listed.icons[1]);
}
