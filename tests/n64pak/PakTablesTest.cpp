/*
 * Checks how a pak's inode and note tables become flat tables of notes, chain pages and free
 * pages, with most weight on damaged paks. Each test edits an image through the fixture, builds
 * the tables from it and compares them, often also through presentPakNotes. Notes lie one after
 * another in the chain tables, one position per page, so a wrong chain length would shift the
 * notes behind it. Broken links, shared pages, failed checksums and failed reads each have their
 * own expected outcome.
 */
#include "card/PakTables.h"
#include "PakFixture.h"
#include "card/PakListing.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

PakTables build(TestPak& pak, bool withFreePages = true) {
    MemoryFrameSource source(pak.image(), n64::kPageSize);
    PakTables tables;
    EXPECT_TRUE(BuildPakTables(source, tables, withFreePages));
    return tables;
}

// Reads up to the first end mark, so it can't show what follows a real byte of that same value.
std::vector<int> listed(const std::array<Byte, PakTables::kSize>& table) {
    std::vector<int> out;
    for (Byte b : table) {
        if (b == PakTables::kEnd)
            break;
        out.push_back(b);
    }
    return out;
}

TEST(PakTables, FreshPakHasNoNotesAndEveryDataPageFree) {
    TestPak pak;
    PakTables tables = build(pak);
    EXPECT_EQ(tables.noteCount(), 0);
    EXPECT_EQ(tables.noteNumbers[0], PakTables::kEnd);
    EXPECT_EQ(tables.freePageCount(), 123);
    EXPECT_EQ(tables.freePages[0], 5);
    EXPECT_EQ(tables.freePages[122], 127);

    // Without the request for free pages the count is 0 even on a fresh pak, so 0 here does not
    // mean that the pak is full.
    PakTables listingTables = build(pak, false);
    EXPECT_EQ(listingTables.freePageCount(), 0);
}

TEST(PakTables, ChainFiveNineSixIsOneNoteOfConsecutivePositions) {
    TestPak pak;
    pak.addNote(0, {7}, "A");
    pak.addNote(1, {5, 9, 6}, "B");
    PakTables tables = build(pak);
    // Notes follow the order of their entries, not of their pages, so the note starting at 7 comes
    // before the one starting at 5.
    EXPECT_EQ(listed(tables.startPages), (std::vector<int>{7, 5}));
    EXPECT_EQ(listed(tables.chainPages), (std::vector<int>{7, 5, 9, 6}));
    EXPECT_EQ(listed(tables.nextPages), (std::vector<int>{1, 9, 6, 1}));
    // A note's number stands at its first position and 0 at the positions that continue it. Note 2
    // therefore sits at position 1 and runs over positions 1 to 3.
    EXPECT_EQ(std::vector<int>(tables.noteNumbers.begin(), tables.noteNumbers.begin() + 5),
              (std::vector<int>{1, 2, 0, 0, PakTables::kEnd}));
    EXPECT_EQ(tables.notePosition(2), 1);
    EXPECT_EQ(tables.pageCountAt(1), 3);
    EXPECT_EQ(tables.freePageCount(), 119);
    EXPECT_FALSE(tables.brokenNotes[0] || tables.brokenNotes[1]);
}

TEST(PakTables, UnusedEntriesAreSkippedInNoteOrder) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    pak.addNote(2, {9, 10}, "C");
    PakTables tables = build(pak);
    EXPECT_EQ(tables.noteCount(), 2);
    // Notes are numbered without gaps: entry 2 becomes note 2 because entry 1 is unused. Asking
    // for a note past the last gives the end mark.
    EXPECT_EQ(tables.startPage(1), 5);
    EXPECT_EQ(tables.startPage(2), 9);
    EXPECT_EQ(tables.startPage(3), PakTables::kEnd);
}

TEST(PakTables, FreePagesComeFromLowBytesOfDataEntriesOnly) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    pak.inodeTable()[3] = 3;     // low byte of system page 1
    pak.inodeTable()[2 * 5] = 3; // high byte of the used page 5
    pak.inodeTable()[2 * 8 + 1] = 0x40;
    // The edits to the entries of pages 5 and 8 bypass the fixture's note helpers, and an inode
    // page whose checksum fails gives way to its copy.
    pak.sealInode();
    std::vector<int> free = listed(build(pak).freePages);
    // 123 data pages less page 5, which is in use, and page 8, whose low byte 0x40 is not the free
    // mark 3. Page 8 belongs to no chain, yet it is not offered as free.
    EXPECT_EQ(free.size(), 121u);
    EXPECT_EQ(free.front(), 6);
    EXPECT_EQ(std::count(free.begin(), free.end(), 1), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), 5), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), 8), 0);
}

std::vector<int> dataPages() {
    std::vector<int> pages;
    for (int page = 5; page <= 127; ++page)
        pages.push_back(page);
    return pages;
}

struct BrokenCase {
    const char* what;
    std::vector<int> chain;      // all chain pages
    std::vector<int> pageCounts; // per listed note
    std::vector<bool> broken;    // per listed note
};

// Compares the chain and the notes with the case, then checks for each pak that no page is both
// free and in a chain. A page listed as both could be handed to a new note while an old one still
// uses it.
void expectNotes(TestPak& pak, const BrokenCase& c) {
    PakTables tables = build(pak);
    EXPECT_EQ(listed(tables.chainPages), c.chain) << c.what;
    PakListing listing = presentPakNotes(tables, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), c.pageCounts.size()) << c.what;
    for (std::size_t n = 0; n < listing.notes.size(); ++n) {
        EXPECT_EQ(listing.notes[n].pageCount, c.pageCounts[n]) << c.what << ", note " << n;
        EXPECT_EQ(listing.notes[n].broken, c.broken[n]) << c.what << ", note " << n;
    }
    for (int free : listed(tables.freePages))
        EXPECT_EQ(std::count(tables.chainPages.begin(), tables.chainPages.end(), free), 0)
            << c.what << ": page " << free << " is both free and in a chain";
}

TEST(PakTables, AChainLinkGoingAstrayEndsTheNoteAtItsLastGoodPage) {
    // A link to a data page is followed even if that page's own entry reads free, so 5 -> 6 counts
    // two pages. Links to pages 2, 3 or 200 are not followed, and the note ends at page 5. In the
    // loop, page 6 is kept and its link back to 5 is dropped. Each of these notes is marked
    // broken.
    const std::pair<std::vector<std::pair<int, Byte>>, BrokenCase> cases[] = {
        {{{5, 6}, {6, 5}}, {"loop 5 -> 6 -> 5", {5, 6}, {2}, {true}}},
        {{{5, 3}}, {"link to the free mark", {5}, {1}, {true}}},
        {{{5, 6}}, {"link to a page whose entry is free", {5, 6}, {2}, {true}}},
        {{{5, 2}}, {"link to a system page", {5}, {1}, {true}}},
        {{{5, 200}}, {"link beyond the pak", {5}, {1}, {true}}},
    };
    for (const auto& [links, c] : cases) {
        TestPak pak;
        pak.addNote(0, {5}, "A");
        for (auto [from, to] : links)
            pak.link({{from, to}});
        expectNotes(pak, c);
    }
    // The longest loop there can be: the walk has to stop after 123 pages, when 127 leads back to
    // 5.
    TestPak loop;
    loop.addNote(0, dataPages(), "A");
    loop.link({{127, 5}});
    expectNotes(loop, {"every data page in one loop", dataPages(), {123}, {true}});
}

TEST(PakTables, NotesSharingPagesEachKeepTheirWholeChain) {
    TestPak badStart;
    badStart.addNote(0, {5}, "A");
    badStart.noteEntry(0)[7] = 200;
    badStart.addNote(1, {6, 7}, "B");
    // The bad start page keeps its one position in the chain table, so the note is still listed,
    // and the next note begins after it.
    expectNotes(badStart, {"start page beyond the pak", {200, 6, 7}, {1, 2}, {true, false}});

    TestPak crossLinked;
    crossLinked.addNote(0, {5, 6, 7}, "A");
    crossLinked.addNote(1, {8}, "B");
    // The chain runs 8 -> 6 -> 7. Coming to a page of another note does not break it; a page
    // counts as a loop only when the same note has already passed it.
    crossLinked.link({{8, 6}});
    expectNotes(crossLinked,
                {"linked into another note", {5, 6, 7, 8, 6, 7}, {3, 3}, {false, false}});

    TestPak sameStart;
    sameStart.addNote(0, {5, 6}, "A");
    sameStart.addNote(1, {5, 6}, "B");
    expectNotes(sameStart, {"same start page", {5, 6, 5, 6}, {2, 2}, {false, false}});
    // Both entries start at page 5, so a name looked up by start page alone could not tell them
    // apart.
    PakListing names = presentPakNotes(build(sameStart), sameStart.noteTable());
    EXPECT_EQ(names.notes[1].text, "B Game 2, 2 page(s) used") << "each note keeps its own name";
}

TEST(PakTables, CrossLinkedPakListsBothNotesWhole) {
    TestPak pak;
    pak.addNote(0, {5, 9, 10}, "ONE");
    pak.addNote(1, {9, 10}, "TWO");
    PakTables tables = build(pak);
    EXPECT_EQ(listed(tables.chainPages), (std::vector<int>{5, 9, 10, 9, 10}));
    EXPECT_TRUE(tables.crossLinked());
    for (int page = 0; page < 128; ++page)
        EXPECT_EQ(tables.sharedPage(page), page == 9 || page == 10) << page;
    // Free pages are counted by page and the totals text by position. Pages 5, 9 and 10 are in
    // use, which leaves 120 free, while the text adds 3 + 2 positions and reports 123 - 5 = 118.
    EXPECT_EQ(tables.freePageCount(), 120);

    PakListing listing = presentPakNotes(tables, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 2u);
    EXPECT_EQ(listing.notes[0].text, "ONE Game 1, 3 page(s) used");
    EXPECT_EQ(listing.notes[1].text, "TWO Game 2, 2 page(s) used");
    EXPECT_EQ(listing.totalsText, " Total used pages=5, Empty pages=118");
    EXPECT_TRUE(listing.crossLinked);
    TestPak fresh;
    EXPECT_FALSE(presentPakNotes(build(fresh), fresh.noteTable()).crossLinked);
}

TEST(PakTables, SixteenNotesOnOneWholePakChainAllFit) {
    TestPak pak;
    for (int n = 0; n < 16; ++n)
        pak.addNote(n, dataPages(), "N");
    PakTables tables = build(pak);
    // The largest number of positions valid links can give, 16 * 123 = 1968, so the chain tables
    // need room for at least that many. The empty count in the text stays at 0 instead of going
    // negative.
    EXPECT_EQ(tables.positionCount(), 16 * 123);
    EXPECT_EQ(tables.freePageCount(), 0);
    PakListing listing = presentPakNotes(tables, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 16u);
    EXPECT_EQ(listing.notes[15].text, "N Game 16, 123 page(s) used");
    EXPECT_EQ(listing.totalsText, " Total used pages=1968, Empty pages=0");
}

TEST(PakTables, AnInodePageWhoseChecksumFailsGivesWayToItsCopy) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "A");
    pak.page(1)[2 * 5 + 1] = 0x01; // page 1 alone cut after page 5, its checksum now wrong
    PakTables tables = build(pak);
    EXPECT_EQ(listed(tables.chainPages), (std::vector<int>{5, 6}));

    // This damages the stored checksum of the copy and not its links, so a result of {5} proves
    // that page 1 was read.
    pak.page(2)[1] ^= 1; // neither holds: page 1 is taken as it is
    EXPECT_EQ(listed(build(pak).chainPages), (std::vector<int>{5}));
}

TEST(PakTables, AStartPageByteEqualToTheEndMarkStillCountsAsOneNote) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    pak.noteEntry(0)[n64::kNoteStartPageOffset] = PakTables::kEnd;
    pak.addNote(1, {6, 7}, "B");
    PakTables tables = build(pak);
    // Counting notes by searching the start pages for the end mark would stop at the first note
    // and give 0.
    EXPECT_EQ(tables.noteCount(), 2);
    EXPECT_EQ(tables.startPage(2), 6);
    PakListing listing = presentPakNotes(tables, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 2u);
    EXPECT_EQ(listing.notes[1].text, "B Game 2, 2 page(s) used");
}

TEST(PakTables, SixteenNotesAreAllListed) {
    TestPak pak;
    for (int n = 0; n < 16; ++n)
        pak.addNote(n, {5 + 2 * n, 6 + 2 * n}, "N");
    PakTables tables = build(pak);
    PakListing listing = presentPakNotes(tables, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 16u);
    EXPECT_EQ(listing.notes[15].text, "N Game 16, 2 page(s) used");
    // Entry 15 starts at 5 + 2 * 15 = 35, and the last page in use is 36, so 32 of the 123 pages
    // are taken.
    EXPECT_EQ(listing.notes[15].startPage, 35);
    EXPECT_EQ(listing.totalsText, " Total used pages=32, Empty pages=91");
}

TEST(PakTables, AFailedReadLeavesTheTablesReset) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    // The image holds a note, so counts of 0 after the false return show that nothing read before
    // the failure stays in the tables.
    FlakyPak source(pak.image());
    source.failReads = {1};
    PakTables tables;
    EXPECT_FALSE(BuildPakTables(source, tables, true));
    EXPECT_EQ(tables.noteCount(), 0);
    EXPECT_EQ(tables.freePageCount(), 0);
}

} // namespace
} // namespace ombrel::test
