/*
 * Builds small pak images in memory and checks the note lines and totals text made from them, then
 * the decoding of note names on its own. The listing tests go through listPak, which turns the
 * image into tables and hands these, with the raw note table, to presentPakNotes. The name tests
 * skip the tables and look an entry up by its start page.
 */
#include "card/PakListing.h"
#include "PakFixture.h"
#include "card/NoteName.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// Builds the tables without their free pages, so the expected "Empty pages" figure can't come from
// that list.
PakListing listPak(TestPak& pak) {
    MemoryFrameSource source(pak.image(), n64::kPageSize);
    PakTables tables;
    EXPECT_TRUE(BuildPakTables(source, tables, false));
    return presentPakNotes(tables, pak.noteTable());
}

TEST(PakListing, FreshPakListsOnlyTheTotals) {
    TestPak pak;
    PakListing listing = listPak(pak);
    EXPECT_TRUE(listing.notes.empty());
    EXPECT_EQ(listing.totalsText, " Total used pages=0, Empty pages=123");
}

TEST(PakListing, NotesCarryNameNumberPagesAndImagePair) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "GOLF");
    pak.addNote(3, {9, 7, 8}, "RACER");
    pak.addNote(4, {10}, "X");
    pak.setName(4, {0x1A, 0x34, 0x00});
    PakListing listing = listPak(pak);
    ASSERT_EQ(listing.notes.size(), 3u);
    EXPECT_EQ(listing.notes[0].text, "GOLF Game 1, 2 page(s) used");
    EXPECT_EQ(listing.notes[1].text, "RACER Game 2, 3 page(s) used");
    EXPECT_EQ(listing.notes[2].text, "[Title not in English] Game 3, 1 page(s) used");
    EXPECT_EQ(listing.notes[1].noteNumber, 2);
    EXPECT_EQ(listing.notes[1].startPage, 9);
    EXPECT_EQ(listing.notes[1].pageCount, 3);
    // 6 is twice the entry index 3; twice the listed number 2 would give 4.
    EXPECT_EQ(listing.notes[1].imagePair, 6);
    EXPECT_EQ(listing.usedPages, 6);
    EXPECT_EQ(listing.totalsText, " Total used pages=6, Empty pages=117");
}

TEST(PakListing, ListsNotesBeyondTheFirst123ChainPositions) {
    TestPak pak;
    std::vector<int> everyPage;
    for (int p = 5; p <= 127; ++p)
        everyPage.push_back(p);
    pak.addNote(0, everyPage, "ALL");
    pak.noteEntry(1)[7] = 1; // a one-position note after, starting on a system page
    pak.addNote(2, {126, 127}, "END");
    // The chains take 123 + 1 + 2 = 126 positions, more than the 123 data pages, so the empty
    // count has to stop at 0 instead of reaching -3.
    PakListing listing = listPak(pak);
    ASSERT_EQ(listing.notes.size(), 3u);
    EXPECT_EQ(listing.notes[2].text, "END Game 3, 2 page(s) used");
    EXPECT_EQ(listing.totalsText, " Total used pages=126, Empty pages=0");
}

struct NameCase {
    const char* what;
    std::vector<Byte> codes; // written from byte 16 of the entry
    int startPage;           // looked up (the entry starts at page 5)
    std::string text;
    bool valid;
};

TEST(DecodeNoteName, DecodesBlankDigitsAndCapitals) {
    // A lookup that finds no entry gives an empty text that still counts as valid. A code outside
    // 0x0F to 0x33 makes the name invalid and drops what was decoded before it: 0x1A, 0x34 gives
    // "", not "A".
    const NameCase cases[] = {
        {"letters, blank, digit", {0x1A, 0x1B, 0x0F, 0x11, 0x00}, 5, "AB 1", true},
        {"every code", {0x0F, 0x10, 0x19, 0x1A, 0x33, 0x00}, 5, " 09AZ", true},
        {"code 0x34", {0x1A, 0x34, 0x00}, 5, "", false},
        {"code below 0x0F", {0x1A, 0x0E, 0x00}, 5, "", false},
        {"empty name", {0x00}, 5, "", true},
        {"no entry starts there", {0x1A, 0x00}, 6, "", true},
        {"start page outside the data pages", {0x1A, 0x00}, 4, "", true},
    };
    for (const auto& c : cases) {
        TestPak pak;
        pak.addNote(0, {5}, "");
        pak.setName(0, c.codes);
        NoteName name = DecodeNoteName(pak.noteTable(), c.startPage);
        EXPECT_EQ(name.text, c.text) << c.what;
        EXPECT_EQ(name.valid, c.valid) << c.what;
    }
}

TEST(DecodeNoteName, ANameRunsOnPastItsFieldUntilAZero) {
    TestPak pak;
    pak.addNote(0, {5}, "");
    // Sixteen codes fill bytes 16 to 31 of the entry and leave no room for a closing zero.
    std::vector<Byte> codes(16, 0x1A);
    pak.setName(0, codes);
    // The next entry's first bytes continue the name.
    pak.noteEntry(1)[0] = 0x1B;
    EXPECT_EQ(DecodeNoteName(pak.noteTable(), 5).text, std::string(16, 'A') + "B");

    // The last entry's name reaching the end of the table has no end.
    pak.noteEntry(15)[7] = 9;
    pak.setName(15, codes);
    NoteName name = DecodeNoteName(pak.noteTable(), 9);
    EXPECT_FALSE(name.valid);
    EXPECT_EQ(name.text, "");
}

TEST(DecodeNoteName, ReadsTheNoteTableFromPagesThreeAndFour) {
    TestPak pak;
    // Entry 12 starts at byte 12 * 32 = 384, past the first 256-byte page, so the name is found
    // only if both pages are read.
    pak.addNote(12, {40}, "PAGE FOUR");
    MemoryFrameSource source(pak.image(), n64::kPageSize);
    EXPECT_EQ(DecodeNoteName(source, 40).text, "PAGE FOUR");
}

} // namespace
} // namespace ombrel::test
