/*
 * Checks how note text is stored in a slot of 256 bytes and read back. Characters take seven bits,
 * and bit 7 says that a line break follows the character. Reading gives the text either on one
 * line, without the breaks, or for editing, with them.
 */
#include "dbfile/NoteSlot.h"
#include "dbfile/DbLayout.h"
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::db;

namespace {
using Slot = std::array<Byte, kNoteSlotSize>;
}

TEST(NoteSlot, SlotOfABlockSitsAfterTheHeader) {
    // Block 5 uses slot 4, at 64 + 4 * 256 = 1088.
    EXPECT_EQ(gme::noteOffset(5 - 1), 1088u);
    EXPECT_EQ(gme::noteOffset(15 - 1), 3648u);
    EXPECT_EQ(gme::noteOffset(7 - 1), 1600u);
}

TEST(NoteSlot, LineBreakIsBitSevenOfThePrecedingCharacter) {
    Slot slot;
    // The filler makes it visible which bytes the store leaves alone.
    slot.fill(0x66);
    // The carriage return is dropped, and the line feed turns 'B' (0x42) into 0xC2.
    storeNoteText("AB\r\nC", slot);
    EXPECT_EQ(std::vector<Byte>(slot.begin(), slot.begin() + 4),
              (std::vector<Byte>{0x41, 0xC2, 0x43, 0x00}));
    EXPECT_EQ(slot[4], 0x66); // bytes after the terminator keep their values
    EXPECT_EQ(noteLineText(slot), "ABC");
    EXPECT_EQ(noteEditText(slot), "AB\nC");
}

TEST(NoteSlot, TextToSlotCases) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Byte> stored; // up to and with the terminator
    };
    // A line feed only sets a bit in the character before it. At the start there is no such
    // character, and a second line feed sets the same bit again, so one of the two breaks is lost.
    const Case cases[] = {
        {"leading line feed is dropped", "\nA", {'A', 0}},
        {"two line feeds mark one character", "A\n\nB", {0xC1, 'B', 0}},
        {"trailing line feed", "A\n", {0xC1, 0}},
        {"non-ASCII stored as one '?' per character", "a\xC3\xA9z", {'a', '?', 'z', 0}},
        {"NUL characters are dropped", std::string("a\0b", 3), {'a', 'b', 0}},
        {"empty", "", {0}},
    };
    for (const Case& c : cases) {
        Slot slot{};
        storeNoteText(c.text, slot);
        EXPECT_EQ(std::vector<Byte>(slot.begin(), slot.begin() + std::ptrdiff_t(c.stored.size())),
                  c.stored)
            << c.name;
    }
}

TEST(NoteSlot, LongTextIsCutSoThatByte255EndsIt) {
    Slot slot{};
    // The line feed comes after the cut at 255 characters, so it must not mark the last one kept.
    storeNoteText(std::string(300, 'x') + "\n", slot);
    EXPECT_EQ(slot[254], 'x');
    EXPECT_EQ(slot[255], 0);
    EXPECT_EQ(noteLineText(slot), std::string(255, 'x'));
}

TEST(NoteSlot, ReadingMasksToSevenBitsAndStopsAtTheSlotEnd) {
    Slot slot;
    slot.fill(0xC1); // no terminator at all, every character with its line bit
    EXPECT_EQ(noteLineText(slot), std::string(255, 'A'));
    // The edit text reads 'A' with a break, then a break alone, then 'A' with a break, and ends at
    // the zero in byte 3.
    slot[1] = 0x80; // masks to 0: skipped, its line break kept
    slot[3] = 0;
    EXPECT_EQ(noteEditText(slot), "A\n\nA\n");
}
