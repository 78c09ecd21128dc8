#include "card/PakFreeNote.h"
#include "PakFixture.h"
#include "card/PakCheck.h"
#include "card/PakTables.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

bool freePages(FrameSource& source, std::initializer_list<int> pages) {
    bool entryCleared = false;
    for (int page : pages)
        if (!FreeNote(source, page, entryCleared))
            return false;
    return true;
}

TEST(FreeNote, DeletingANoteFreesItsPagesAndUnmarksOnlyItsStart) {
    TestPak pak;
    pak.addNote(0, {7}, "KEEP");
    pak.addNote(1, {5, 9, 6}, "GONE");
    std::vector<Byte> entryBefore(pak.noteEntry(1).begin(), pak.noteEntry(1).end());
    MemoryFrameSource source(pak.image(), n64::kPageSize);

    ASSERT_TRUE(freePages(source, {5, 9, 6}));

    for (int inodePage : {1, 2})
        for (int page : {5, 9, 6}) {
            EXPECT_EQ(pak.page(inodePage)[2 * page], 0x00) << inodePage << "/" << page;
            EXPECT_EQ(pak.page(inodePage)[2 * page + 1], 0x03) << inodePage << "/" << page;
        }
    EXPECT_TRUE(CheckPak(source));
    EXPECT_EQ(pak.noteEntry(1)[7], 0);
    entryBefore[7] = 0;
    EXPECT_TRUE(std::equal(entryBefore.begin(), entryBefore.end(), pak.noteEntry(1).begin()));
    EXPECT_EQ(pak.noteEntry(0)[7], 7);

    PakTables tables;
    BuildPakTables(source, tables, true);
    EXPECT_EQ(tables.noteCount(), 1);
    EXPECT_EQ(tables.freePageCount(), 122);
}

TEST(FreeNote, ANoteWithAStartPageOutsideThePakIsStillUnmarked) {
    TestPak pak;
    pak.noteEntry(2)[7] = 200;
    std::vector<Byte> inodeBefore(pak.inodeTable().begin(), pak.inodeTable().end());
    MemoryFrameSource source(pak.image(), n64::kPageSize);
    ASSERT_TRUE(freePages(source, {200}));
    EXPECT_EQ(pak.noteEntry(2)[7], 0);
    EXPECT_TRUE(std::equal(inodeBefore.begin(), inodeBefore.end(), pak.inodeTable().begin()));
}

TEST(FreeNote, ReportsEveryFailedReadOrWrite) {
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
        FlakyPak source(pak.image());
        fault(source);
        bool entryCleared = false;
        EXPECT_FALSE(FreeNote(source, 5, entryCleared)) << what;
    }
}

TEST(FreeNote, LaterPagesOfANoteLeaveTheNoteTableAlone) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "A");
    FlakyPak source(pak.image());
    ASSERT_TRUE(freePages(source, {5, 6}));
    EXPECT_EQ(source.written, (std::vector<unsigned>{1, 2, 3, 4, 1, 2}));
}

} // namespace
} // namespace ombrel::test
