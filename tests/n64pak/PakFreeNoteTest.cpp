/*
 * Checks the deletion of a note in two steps: a plan is made from tables read off the pak, then
 * carried out through a frame source. The pages held by that note alone go back to free in both
 * inode pages, pages shared with another note stay linked, and byte 7 of the note's entry is
 * cleared. The sources write into the fixture's own image, so the tests look at the pak directly
 * afterwards. Damaged paks and failing reads or writes are covered as well.
 */
#include "card/PakFreeNote.h"
#include "PakFixture.h"
#include "card/PakCheck.h"
#include "card/PakListing.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// Uses EXPECT_TRUE because a fatal assertion cannot be used in a function that returns a value;
// after a failed build the caller still goes on with the tables.
PakTables tablesOf(FrameSource& source) {
    PakTables tables;
    EXPECT_TRUE(BuildPakTables(source, tables, true));
    return tables;
}

// Deletes note v as the tables of the pak show it now.
PakNoteDeletion deleteNote(FrameSource& source, int noteNumber) {
    // Tables are built anew for each deletion, since note numbers count the used entries and shift
    // once one is unmarked.
    PakNoteDeletion deletion = planNoteDeletion(tablesOf(source), noteNumber);
    EXPECT_TRUE(DeletePakNote(source, deletion)) << "note " << noteNumber;
    return deletion;
}

// Looks at both inode pages, as a page freed in page 1 only would leave the copy in page 2 out of
// step.
void expectFree(TestPak& pak, std::initializer_list<int> pages) {
    for (int inodePage : {1, 2})
        for (int page : pages) {
            EXPECT_EQ(pak.page(inodePage)[2 * page], 0x00) << inodePage << "/" << page;
            EXPECT_EQ(pak.page(inodePage)[2 * page + 1], 0x03) << inodePage << "/" << page;
        }
}

TEST(DeletePakNote, FreesItsPagesAndUnmarksOnlyItsEntry) {
    TestPak pak;
    pak.addNote(0, {7}, "KEEP");
    pak.addNote(1, {5, 9, 6}, "GONE");
    // A copy, not a view, because the deletion changes the entry in place.
    std::vector<Byte> entryBefore(pak.noteEntry(1).begin(), pak.noteEntry(1).end());
    FlakyPak source(pak.image());

    PakNoteDeletion deletion = deleteNote(source, 2);

    EXPECT_EQ(deletion.entry, 1);
    EXPECT_EQ(deletion.freedPages, (std::vector<int>{5, 9, 6}));
    EXPECT_FALSE(deletion.damaged());
    // The order is fixed: a write of both inode pages, then the note table in pages 3 and 4, then
    // two more inode pairs. The three pairs match the three freed pages.
    EXPECT_EQ(source.written, (std::vector<unsigned>{1, 2, 3, 4, 1, 2, 1, 2}));
    expectFree(pak, {5, 9, 6});
    // Sound needs a right checksum in at least one inode page, so the sum must have been renewed
    // after the links changed.
    EXPECT_EQ(CheckPak(source)->state(), PakIdAreaState::Sound);
    // Only the start page is cleared; the name and the rest of the entry stay in the pak.
    entryBefore[7] = 0;
    EXPECT_TRUE(std::equal(entryBefore.begin(), entryBefore.end(), pak.noteEntry(1).begin()));
    EXPECT_EQ(pak.noteEntry(0)[7], 7);
    PakTables after = tablesOf(source);
    EXPECT_EQ(after.noteCount(), 1);
    // Only page 7 of the 123 data pages is still in use.
    EXPECT_EQ(after.freePageCount(), 122);
}

TEST(DeletePakNote, OnACrossLinkedPakLeavesTheSharedPagesToTheOtherNote) {
    TestPak pak;
    pak.addNote(0, {5, 9, 10}, "ONE");
    // Writes the same links 9 to 10 and 10 to the end mark again, so the chain 5, 9, 10 of the
    // first note runs into this one.
    pak.addNote(1, {9, 10}, "TWO");
    MemoryFrameSource source(pak.image(), 256);

    PakNoteDeletion one = deleteNote(source, 1);

    EXPECT_EQ(one.freedPages, std::vector<int>{5});
    EXPECT_EQ(one.keptPages, (std::vector<int>{9, 10}));
    // Nothing failed here: the plan counts as damaged although the deletion itself succeeds.
    EXPECT_TRUE(one.damaged());
    expectFree(pak, {5});
    // The links of the kept pages must survive, or the other note would lose its chain.
    EXPECT_EQ(pak.page(1)[2 * 9 + 1], 10);
    EXPECT_EQ(pak.page(1)[2 * 10 + 1], 0x01);
    EXPECT_EQ(pak.noteEntry(0)[7], 0);
    EXPECT_EQ(pak.noteEntry(1)[7], 9);
    PakTables left = tablesOf(source);
    PakListing listing = presentPakNotes(left, pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 1u);
    // TWO was note 2 and is now note 1, which is why the next deletion asks for 1 again.
    EXPECT_EQ(listing.notes[0].text, "TWO Game 1, 2 page(s) used");
    EXPECT_FALSE(left.crossLinked());

    // Its last holder gone, a page is freed.
    EXPECT_EQ(deleteNote(source, 1).freedPages, (std::vector<int>{9, 10}));
    expectFree(pak, {9, 10});
}

TEST(DeletePakNote, ANoteWhollyInsideAnotherFreesNoPageButIsUnmarked) {
    TestPak pak;
    pak.addNote(0, {5, 9, 10}, "ONE");
    pak.addNote(1, {9, 10}, "TWO");
    std::vector<Byte> inodeBefore(pak.inodeTable().begin(), pak.inodeTable().end());
    FlakyPak source(pak.image());

    PakNoteDeletion two = deleteNote(source, 2);

    EXPECT_TRUE(two.freedPages.empty());
    // With no page to free, the inode pages are not written at all, only the note table.
    EXPECT_EQ(source.written, (std::vector<unsigned>{3, 4}));
    EXPECT_TRUE(std::equal(inodeBefore.begin(), inodeBefore.end(), pak.inodeTable().begin()));
    EXPECT_EQ(pak.noteEntry(1)[7], 0);
    PakListing listing = presentPakNotes(tablesOf(source), pak.noteTable());
    ASSERT_EQ(listing.notes.size(), 1u);
    EXPECT_EQ(listing.notes[0].text, "ONE Game 1, 3 page(s) used");
}

TEST(DeletePakNote, NotesWithOneStartPageUnmarkTheirOwnEntry) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "A");
    pak.addNote(1, {5, 6}, "B");
    MemoryFrameSource source(pak.image(), 256);
    // Both entries hold start page 5, so finding the entry by its start page would hit A; the plan
    // has to carry the entry itself.
    deleteNote(source, 2);
    EXPECT_EQ(pak.noteEntry(0)[7], 5);
    EXPECT_EQ(pak.noteEntry(1)[7], 0);
    EXPECT_EQ(pak.page(1)[2 * 5 + 1], 6) << "A keeps its pages";
}

TEST(DeletePakNote, ANoteWithAStartPageOutsideThePakIsStillUnmarked) {
    TestPak pak;
    // Any nonzero start byte here makes the entry a note, but 200 is past the last page 127, so
    // there is no chain to free.
    pak.noteEntry(2)[7] = 200;
    std::vector<Byte> inodeBefore(pak.inodeTable().begin(), pak.inodeTable().end());
    MemoryFrameSource source(pak.image(), 256);
    deleteNote(source, 1);
    EXPECT_EQ(pak.noteEntry(2)[7], 0);
    EXPECT_TRUE(std::equal(inodeBefore.begin(), inodeBefore.end(), pak.inodeTable().begin()));
}

TEST(DeletePakNote, ReportsEveryFailedReadOrWrite) {
    // One fault per case, each on a page the deletion needs. Entry 0 lies in page 3, yet trouble
    // with page 4 must be reported too, since the note table is handled as a whole.
    const std::pair<const char*, std::function<void(FlakyPak&)>> faults[] = {
        {"read page 1", [](FlakyPak& s) { s.failReads = {1}; }},
        {"write page 1", [](FlakyPak& s) { s.failWrites = {1}; }},
        {"write page 2", [](FlakyPak& s) { s.failWrites = {2}; }},
        {"read page 4", [](FlakyPak& s) { s.failReads = {4}; }},
        {"write page 3", [](FlakyPak& s) { s.failWrites = {3}; }},
        {"write page 4", [](FlakyPak& s) { s.failWrites = {4}; }},
    };
    for (const auto& [what, fault] : faults) {
        TestPak pak;
        pak.addNote(0, {5}, "A");
        PakNoteDeletion deletion;
        {
            // The plan is made through a source without faults, so a false result below can only
            // come from the deletion.
            MemoryFrameSource source(pak.image(), 256);
            deletion = planNoteDeletion(tablesOf(source), 1);
        }
        FlakyPak source(pak.image());
        fault(source);
        EXPECT_FALSE(DeletePakNote(source, deletion)) << what;
    }
}

} // namespace
} // namespace ombrel::test
