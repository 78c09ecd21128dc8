/*
 * Checks how the directory of a PlayStation card becomes a list of 15 positions: saves first, each
 * with its chain of blocks together, then the free blocks. ScanDirectory reads states and links
 * into tables and orders them, and listEntries, iconOwners and saveAtPosition work from those
 * tables. Tests start from a PsCard image, apart from one that fills the tables with random bytes
 * and one whose reads all fail. Broken input must still give lists that stay in bounds and name no
 * block twice.
 */
#include "card/PsDirectory.h"
#include "PsCardFixture.h"
#include "card/PsEntries.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace ombrel;
using namespace ombrel::ps;
using test::PsCard;

namespace {

// Positions and blocks count from 1, so element 0 of the table is left out.
std::vector<int> displayOrder(const DirectoryTables& t) {
    return std::vector<int>(t.DisplayOrder.begin() + 1, t.DisplayOrder.end());
}

// A fresh scan for each call, so changes made to the card in between are seen. EXPECT is used
// because a fatal assertion cannot return from a function that has a result.
std::vector<std::string> cardTexts(PsCard& card) {
    MemoryFrameSource source = card.source();
    DirectoryTables tables;
    EXPECT_TRUE(ScanDirectory(source, tables));
    std::vector<std::string> texts;
    for (const DirectoryEntry& e :
         listEntries(tables, titlesFrom(source, TitleCut::CardPanel), ListingSide::Card))
        texts.push_back(e.text);
    return texts;
}

DirectoryTables scan(PsCard& card) {
    MemoryFrameSource source = card.source();
    DirectoryTables tables;
    EXPECT_TRUE(ScanDirectory(source, tables));
    return tables;
}

} // namespace

TEST(PsDirectory, FreshCardListsFifteenNullEntriesAndNoSave) {
    PsCard card;
    DirectoryTables tables = scan(card);
    std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(displayOrder(tables), all);
    EXPECT_EQ(std::vector<int>(tables.FreeList.begin() + 1, tables.FreeList.end()), all);
    EXPECT_EQ(cardTexts(card), std::vector<std::string>(15, "Null"));
    // With no save on the card, no position has an icon owner.
    EXPECT_EQ(iconOwners(tables), IconOwners{});
}

TEST(PsDirectory, ChainedSaveIsListedAsConsecutiveEntriesBeforeFreeBlocks) {
    PsCard card;
    card.addSave({4, 7, 9}, test::sjis("RACE"));
    card.addSave({5}, test::sjis("GOLF"));
    DirectoryTables tables = scan(card);

    // Saves come in the order of their first blocks, 4 then 5, and each brings its whole chain
    // along. That puts blocks 7 and 9 ahead of block 5; the free blocks follow in ascending order.
    EXPECT_EQ(displayOrder(tables),
              (std::vector<int>{4, 7, 9, 5, 1, 2, 3, 6, 8, 10, 11, 12, 13, 14, 15}));
    // A link holds the next block's number less one, so 6 leads to block 7 and 8 to block 9.
    EXPECT_EQ(tables.link[4], 6);
    EXPECT_EQ(tables.link[7], 8);

    std::vector<std::string> texts = cardTexts(card);
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[0], "RACE");
    EXPECT_EQ(texts[1], "Middle page of game  1");
    EXPECT_EQ(texts[2], "Last page of game  1");
    EXPECT_EQ(texts[3], "GOLF");
    EXPECT_EQ(texts[4], "Null");

    MemoryFrameSource source = card.source();
    auto entries = listEntries(tables, titlesFrom(source, TitleCut::CardPanel), ListingSide::Card);
    EXPECT_EQ(entries[0].imagePair, kTitleImagePair);
    EXPECT_EQ(entries[1].imagePair, kPageImagePair);
    EXPECT_EQ(entries[2].imagePair, kPageImagePair);
    EXPECT_EQ(entries[4].imagePair, kNullImagePair);
    EXPECT_EQ(entries[2].block, 9);

    // Each position of a save is owned by the first block of that save, and a free position by 0.
    // Here element 0 stands for position 1, unlike in the tables.
    IconOwners owners = iconOwners(tables);
    EXPECT_EQ(std::vector<int>(owners.begin(), owners.begin() + 5),
              (std::vector<int>{4, 4, 4, 5, 0}));

    struct Case {
        int position;
        int first;
        int count;
    };
    // Any position within a save gives the span of the whole save: positions 1, 2 and 3 all answer
    // first 1, count 3. A free position, 5, and the out-of-range 0 and 16 answer with a count of
    // 0.
    for (Case c : {Case{1, 1, 3}, Case{2, 1, 3}, Case{3, 1, 3}, Case{4, 4, 1}, Case{5, 0, 0},
                   Case{0, 0, 0}, Case{16, 0, 0}}) {
        SaveSpan s = saveAtPosition(tables, c.position);
        EXPECT_EQ(s.blockCount, c.count) << "position " << c.position;
        if (c.count) {
            EXPECT_EQ(s.firstPosition, c.first) << "position " << c.position;
        }
    }
}

TEST(PsDirectory, DeletedSaveListsAsFreeBlocksAfterTheSaves) {
    PsCard card;
    card.addSave({1, 2, 3}, test::sjis("OLD"));
    card.addSave({4}, test::sjis("NEW"));
    MemoryFrameSource source = card.source();
    // Deletion works on one block at a time and does not follow the chain, so each page is marked.
    // The low digit of the state survives: 0x51, 0x52 and 0x53 become 0xA1, 0xA2 and 0xA3.
    for (int b : {1, 2, 3})
        ASSERT_TRUE(MarkBlockDeleted(source, b));

    EXPECT_EQ(card.frame(1)[0], 0xA1);
    EXPECT_EQ(card.frame(2)[0], 0xA2);
    EXPECT_EQ(card.frame(3)[0], 0xA3);
    DirectoryTables tables = scan(card);
    EXPECT_EQ(displayOrder(tables),
              (std::vector<int>{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    std::vector<std::string> expected(15, "Null");
    expected[0] = "NEW";
    EXPECT_EQ(cardTexts(card), expected);
}

TEST(PsDirectory, TitleFrameMarkedFreeListsAsGameNull) {
    PsCard card;
    card.addSave({7}, test::sjis("LOST"));
    // The title frame is the first of the block's 64 frames. The directory still says this is a
    // save, so it keeps its position and is named by its block number.
    card.frame(7 * 64)[0] = 0xFF;
    EXPECT_EQ(cardTexts(card)[0], "Game  7, NULL");
}

TEST(PsDirectory, UnusableStateLeavesAPositionThatNamesNoBlock) {
    PsCard card;
    card.setDirectory(5, 0x00, 0xFF);
    DirectoryTables tables = scan(card);
    // Block 5 appears nowhere and the blocks after it move up, which leaves 0xFF in position 15.
    // blockAt turns that mark into 0, so callers need not know it.
    EXPECT_EQ(displayOrder(tables),
              (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF}));
    EXPECT_EQ(tables.blockAt(15), 0);

    MemoryFrameSource source = card.source();
    auto titles = titlesFrom(source, TitleCut::CardPanel);
    auto cardEntries = listEntries(tables, titles, ListingSide::Card);
    ASSERT_EQ(cardEntries.size(), 15u);
    EXPECT_EQ(cardEntries[14].text, "Null");
    EXPECT_EQ(cardEntries[14].block, 0);
    // The card side keeps all 15 positions and shows the unused one as Null with block 0; the file
    // side drops it.
    EXPECT_EQ(listEntries(tables, titles, ListingSide::File).size(), 14u);
}

// Broken chains: every block is listed at most once, a chain ends at a link outside 1..15, at a
// block already listed, at a free block and at another save's first block.
TEST(PsDirectory, BrokenChainsAreCutDeterministically) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> blocks; // block, state; links below
        std::vector<std::pair<int, int>> links;
        std::vector<int> order;         // the saves' part of the display order
        std::vector<std::string> kinds; // the texts of those positions
    };
    // Links are block numbers less one: {9, 6} leads from block 9 back to block 7, {4, 3} from
    // block 4 to itself, and 20 would be block 21. Where blocks 2 and 3 both lead to block 9, the
    // save with the lower first block is listed first and gets it.
    const Case cases[] = {
        {"loop back to the middle",
         {{4, 0x51}, {7, 0x52}, {9, 0x52}},
         {{4, 6}, {7, 8}, {9, 6}},
         {4, 7, 9},
         {"T4", "Middle page of game  1", "Middle page of game  1"}},
        {"link to itself", {{4, 0x51}}, {{4, 3}}, {4}, {"T4"}},
        {"link beyond block 15", {{4, 0x51}, {5, 0x53}}, {{4, 20}, {5, 0xFF}}, {4}, {"T4"}},
        {"link 0xFE", {{4, 0x51}}, {{4, 0xFE}}, {4}, {"T4"}},
        {"two saves claim one block",
         {{2, 0x51}, {3, 0x51}, {9, 0x53}},
         {{2, 8}, {3, 8}, {9, 0xFF}},
         {2, 9, 3},
         {"T2", "Last page of game  1", "T3"}},
        {"chain into another save",
         {{2, 0x51}, {3, 0x51}},
         {{2, 2}, {3, 0xFF}},
         {2, 3},
         {"T2", "T3"}},
        {"chain into a free block", {{2, 0x51}}, {{2, 5}}, {2}, {"T2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PsCard card;
        // States go in first with an end link. The second loop then sets the links, reading each
        // state back from its frame because setDirectory writes both and renews the checksum.
        for (auto [block, state] : c.blocks) {
            card.setDirectory(block, Byte(state), 0xFF);
            if (state == 0x51)
                card.setTitle(block, test::sjis("T" + std::to_string(block)));
        }
        for (auto [block, link] : c.links)
            card.setDirectory(block, card.frame(std::size_t(block))[0], Byte(link));
        DirectoryTables tables = scan(card);

        std::vector<int> order = displayOrder(tables);
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + std::ptrdiff_t(c.order.size())),
                  c.order);
        std::set<int> seen;
        // 0xFF marks an unused position and may occur more than once, so it is kept out of the
        // duplicate check.
        for (int b : order)
            if (b != 0xFF) {
                EXPECT_TRUE(seen.insert(b).second) << "block " << b << " listed twice";
            }
        std::vector<std::string> texts = cardTexts(card);
        EXPECT_EQ(
            std::vector<std::string>(texts.begin(), texts.begin() + std::ptrdiff_t(c.kinds.size())),
            c.kinds);
        // The block count of each listed save covers exactly the positions listed for it.
        int covered = 0;
        // Each step jumps to the next save. A count of 0 would make this loop endless, so the body
        // asserts a positive count before the step is taken.
        for (int p = 1; p <= int(c.order.size()); p += saveAtPosition(tables, p).blockCount) {
            SaveSpan s = saveAtPosition(tables, p);
            ASSERT_GT(s.blockCount, 0);
            EXPECT_EQ(s.firstPosition, p);
            covered += s.blockCount;
        }
        EXPECT_EQ(covered, int(c.order.size()));
    }
}

// Directory bytes from nowhere: the lists stay within bounds and consistent whatever they hold.
TEST(PsDirectory, ArbitraryTablesGiveConsistentLists) {
    // The fixed seed gives the same tables in each run, so a failure can be repeated.
    std::mt19937 random(1234);
    // 0x51 and 0x52 are in here twice, which makes first and middle blocks, and so chains, more
    // frequent.
    const Byte states[] = {0x51, 0x52, 0x53, 0xA0, 0xA1, 0xA3, 0x00, 0xFF, 0x51, 0x52};
    for (int round = 0; round < 2000; ++round) {
        DirectoryTables tables;
        for (int b = 1; b <= 15; ++b) {
            tables.state[std::size_t(b)] = states[random() % std::size(states)];
            // About two links in three are from 0 to 15, where 0 to 14 name real blocks and 15
            // would be block 16. The rest can be any byte, so out-of-range links are covered too.
            tables.link[std::size_t(b)] = Byte(random() % 3 == 0 ? random() % 256 : random() % 16);
        }
        buildDisplayOrder(tables);
        std::set<int> seen;
        int freeCount = 0;
        for (int b = 1; b <= 15; ++b)
            freeCount += isFreeState(tables.state[std::size_t(b)]);
        int freeListed = 0;
        for (int p = 1; p <= 15; ++p) {
            int b = tables.DisplayOrder[std::size_t(p)];
            if (b == kNoBlock)
                continue;
            ASSERT_TRUE(isSaveBlock(b));
            ASSERT_TRUE(seen.insert(b).second);
            freeListed += isFreeState(tables.state[std::size_t(b)]);
            SaveSpan s = saveAtPosition(tables, p);
            // The last position of a span is first + count - 1, which may be 15 at most.
            ASSERT_LE(s.firstPosition + s.blockCount, 16);
            if (s.blockCount) {
                ASSERT_EQ(tables.state[std::size_t(tables.blockAt(s.firstPosition))], kFirstBlock);
            }
        }
        // No block is listed twice, so equal counts prove that each free block has exactly one
        // position.
        ASSERT_EQ(freeListed, freeCount);
        // The title function ignores its block and returns a constant, so no card is needed behind
        // the tables.
        auto entries = listEntries(
            tables, [](int) { return std::string("t"); }, ListingSide::Card);
        ASSERT_EQ(entries.size(), 15u);
    }
}

namespace {
// Reads fail after overwriting the buffer with a value that would pass for a first block. Writes
// succeed and are counted, so a caller that ignores a failed read gives itself away.
class FailingSource : public FrameSource {
public:
    std::size_t frameSize() const override { return kFrameSize; }
    [[nodiscard]] bool readFrame(unsigned, Bytes out) override {
        std::fill(out.begin(), out.end(), Byte(0x51)); // garbage left behind by a failed read
        return false;
    }
    [[nodiscard]] bool writeFrame(unsigned, ConstBytes) override {
        ++writes;
        return true;
    }
    int writes = 0;
};
} // namespace

TEST(PsDirectory, FailedReadsCountAsUnusableBlocksAndAreReported) {
    FailingSource source;
    DirectoryTables tables;
    EXPECT_FALSE(ScanDirectory(source, tables));
    // The state must be 0x00 and not the 0x51 the failed read left in the buffer, or unreadable
    // blocks would be listed as saves.
    EXPECT_EQ(tables.state[3], 0x00);
    EXPECT_EQ(tables.blockAt(1), 0);
    // Changing a block means reading its frame first. After a failed read nothing may be written,
    // as that would put the garbage on the card.
    EXPECT_FALSE(MarkBlockDeleted(source, 3));
    EXPECT_EQ(source.writes, 0);
    CardFingerprint print;
    EXPECT_FALSE(takeCardFingerprint(source, print));
    // A failed fingerprint keeps its initial value instead of holding part of the buffer.
    EXPECT_EQ(print, CardFingerprint{});
}

TEST(PsDirectory, MarkBlockDeletedKeepsTheKindAndRenewsTheChecksum) {
    PsCard card;
    card.addSave({3}, test::sjis("ONE"));
    // This byte is changed without renewing the checksum, so the stored one is stale. The new one
    // must cover the whole frame: 0xA1 ^ 0xFF ^ 0xFF ^ 0x5A = 0xFB.
    card.frame(3)[50] = 0x5A;
    MemoryFrameSource source = card.source();
    ASSERT_TRUE(MarkBlockDeleted(source, 3));
    const Byte* d = card.frame(3);
    EXPECT_EQ(d[0], 0xA1);
    Byte x = 0;
    for (int i = 0; i < 127; ++i)
        x ^= d[i];
    EXPECT_EQ(d[127], x);
    EXPECT_EQ(DirectoryChecksum(std::span<const Byte, kFrameSize>(d, kFrameSize)), x);
    // Only blocks 1 to 15 can be marked; 0 would be frame 0, which holds the "MC" mark.
    for (int bad : {0, 16, -1})
        EXPECT_FALSE(MarkBlockDeleted(source, bad));
}

TEST(PsDirectory, FormattedCardStartsWithMC) {
    PsCard card;
    EXPECT_TRUE(IsFormatted(std::span<const Byte, kFrameSize>(card.frame(0), kFrameSize)));
    // Both letters count: "MD" is not a formatted card.
    card.frame(0)[1] = 'D';
    EXPECT_FALSE(IsFormatted(std::span<const Byte, kFrameSize>(card.frame(0), kFrameSize)));
}

TEST(PsDirectory, PasteScanResetsTheFirstSetAndTakesTheFingerprint) {
    PsCard card;
    card.addSave({2}, test::sjis("A"));
    MemoryFrameSource source = card.source();
    DirectoryTables first;
    DirectoryTables paste;
    ASSERT_TRUE(ScanDirectory(source, first));
    ASSERT_TRUE(ScanPasteTables(source, first, paste));
    // The first set is back at its initial values although it was filled just before, so positions
    // from that earlier scan are gone once the paste tables exist.
    EXPECT_EQ(first.DisplayOrder, DirectoryTables().DisplayOrder);
    EXPECT_EQ(first.state, DirectoryTables().state);
    EXPECT_EQ(paste.blockAt(1), 2);

    CardFingerprint print;
    ASSERT_TRUE(takeCardFingerprint(source, print));
    // The fingerprint is a plain copy of the card's bytes from frame 1 on, where the directory
    // entries begin, so any change in that range shows in a comparison.
    EXPECT_TRUE(std::equal(print.begin(), print.end(), card.frame(1)));
}
