/*
 * Checks the planning of a note paste: which pages and which note entry it takes, what the changed
 * directory holds, and when it refuses. Pasting takes a snapshot of a pak's directory and tables,
 * planPakPaste works from that snapshot, and the result is a plan with its own directory. The
 * first test feeds that directory back through the tables and the listing to show that it reads as
 * a normal pak.
 */
#include "card/PakPaste.h"
#include "PakFixture.h"
#include "card/PakListing.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

struct Pasting {
    PakDirectory directory;
    PakTables tables;
    explicit Pasting(TestPak& pak) {
        MemoryFrameSource source(pak.image(), n64::kPageSize);
        EXPECT_TRUE(readPakDirectory(source, directory));
        // The free pages are needed here, since the plan draws its pages from them.
        BuildPakTables(directory, tables, true);
    }
};

std::array<Byte, 32> copiedEntry() {
    std::array<Byte, 32> entry{};
    // Each byte gets its own value, so a byte copied to the wrong place shows up. Bytes 16 and 17
    // are then set to make the name "A".
    for (std::size_t i = 0; i < entry.size(); ++i)
        entry[i] = Byte(0x40 + i);
    entry[16] = 0x1A;
    entry[17] = 0;
    return entry;
}

TEST(PakPaste, TakesFreePagesInOrderAndTheFirstUnusedEntry) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "A");
    pak.addNote(2, {8}, "C");
    Pasting before(pak);
    auto entry = copiedEntry();

    PakPastePlan plan = planPakPaste(before.tables, before.directory, 3, entry);

    ASSERT_EQ(plan.refusal, PakPasteRefusal::None);
    EXPECT_EQ(plan.pages, (std::vector<int>{7, 9, 10}));
    const auto& inode = plan.directory.inodeTable;
    EXPECT_EQ(inode[2 * 7 + 1], 9);
    EXPECT_EQ(inode[2 * 9 + 1], 10);
    EXPECT_EQ(inode[2 * 10 + 1], 1);
    EXPECT_EQ(inode[1], inodeSum(inode));

    // Entry 1 lies between the used entries 0 and 2 and starts at byte 32. Its byte 7 must be the
    // new start page, not the copied 0x47.
    ConstBytes placed = ConstBytes(plan.directory.noteTable).subspan(32, 32);
    EXPECT_EQ(placed[7], 7);
    // Byte 12 is the extension's first character: a game finds its note by it.
    for (std::size_t i : {0u, 6u, 8u, 11u, 12u, 13u, 16u, 31u})
        EXPECT_EQ(placed[i], entry[i]) << i;

    PakTables after;
    BuildPakTables(plan.directory, after, true);
    PakListing listing = presentPakNotes(after, plan.directory.noteTable);
    ASSERT_EQ(listing.notes.size(), 3u);
    EXPECT_EQ(listing.notes[1].text, "A Game 2, 3 page(s) used");
    EXPECT_EQ(listing.totalsText, " Total used pages=6, Empty pages=117");
}

TEST(PakPaste, NeverTakesAPageAChainHolds) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    pak.link({{5, 6}}); // page 6's entry still reads free
    pak.addNote(1, {8, 7}, "B");
    pak.link({{7, 9}}); // 9 is free too, but B's chain reaches it
    Pasting before(pak);
    // The chains hold 5, 6 and 8, 7, 9, so the first page that can be taken is 10, although the
    // entries of 6 and 9 read as free.
    EXPECT_EQ(planPakPaste(before.tables, before.directory, 2, copiedEntry()).pages,
              (std::vector<int>{10, 11}));
}

TEST(PakPaste, RefusesWithoutWritingAnything) {
    TestPak full;
    for (int n = 0; n < 16; ++n)
        full.addNote(n, {5 + n}, "N");
    TestPak crowded;
    std::vector<int> pages;
    for (int page = 5; page <= 125; ++page)
        pages.push_back(page);
    crowded.addNote(0, pages, "BIG");
    TestPak fresh;

    // Each pak passes the limits its case is not about: the full one still has 107 pages free, and
    // the crowded one has 15 unused entries.
    struct Case {
        const char* what;
        TestPak& pak;
        int pageCount;
        PakPasteRefusal refusal;
    } cases[] = {
        {"16 notes", full, 1, PakPasteRefusal::TooManyNotes},
        {"two pages free, three wanted", crowded, 3, PakPasteRefusal::NotEnoughSpace},
        {"more pages than a pak has", fresh, 124, PakPasteRefusal::NotEnoughSpace},
        {"nothing copied", fresh, 0, PakPasteRefusal::NothingToPaste},
    };
    for (auto& c : cases) {
        Pasting before(c.pak);
        PakPastePlan plan =
            planPakPaste(before.tables, before.directory, c.pageCount, copiedEntry());
        EXPECT_EQ(plan.refusal, c.refusal) << c.what;
        EXPECT_TRUE(plan.pages.empty()) << c.what;
    }
    // An exact fit is accepted: two pages wanted, two left.
    Pasting lastTwo(crowded);
    EXPECT_EQ(planPakPaste(lastTwo.tables, lastTwo.directory, 2, copiedEntry()).pages,
              (std::vector<int>{126, 127}));
}

} // namespace
} // namespace ombrel::test
