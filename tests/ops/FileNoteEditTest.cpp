// Editing a note of a database file: the note as editable text, and edited text stored into the
// one slot through one commit.
#include "ops/FileNoteEdit.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "support/FailingFileStore.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>
#include <vector>

namespace ombrel::ops {
namespace {

using test::readFile;
using test::writeFile;

// Each size is the note slots plus the card image behind them: 64 + 15 x 256 + 16 x 8192 = 134976
// for a GME file, and 64 + 16 x 256 + 32768 = 36928 for an N64 file. A GME file one byte off is
// refused as WrongSize.
constexpr std::size_t kGmeSize = 134976;
constexpr std::size_t kN64Size = 36928;

// A file of the given size whose bytes count up, so every unchanged byte can be checked.
std::vector<Byte> countingBytes(std::size_t size) {
    std::vector<Byte> bytes(size);
    // The factor 7 is odd, so the values repeat only after 256 bytes and neighbours differ. Byte
    // 1600 becomes 1600 x 7 + 3 = 11203, which is 0xC3 in one byte, and none of the four bytes
    // stored from there on matches its old value by chance.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte(i * 7 + 3);
    return bytes;
}

class FileNoteEditTest : public ::testing::Test {
protected:
    test::TempDir dir;
    QtFileStore disk;
};

TEST_F(FileNoteEditTest, aLineBreakMarksTheCharacterBeforeItAndOnlyTheSlotChanges) {
    struct Case {
        CardMode mode;
        std::size_t size;
        std::size_t slot;
        std::size_t offset; // 64 + 256 x slot
    };
    // Slot 15 is the last one of an N64 file: its 256 bytes start at 3904 and end at 4160, where
    // the pak image begins.
    for (const Case c : {Case{CardMode::PlayStation, kGmeSize, 6, 1600},
                         Case{CardMode::N64, kN64Size, 15, 3904}}) {
        const auto path = dir.file(c.mode == CardMode::N64 ? "notes.N64" : "notes.GME");
        const std::vector<Byte> before = countingBytes(c.size);
        writeFile(path, before);

        const NoteEditResult result = storeFileNote(disk, path, c.mode, c.slot, "AB\r\nC");
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.lineText, "ABC");

        std::vector<Byte> expected = before;
        expected[c.offset + 0] = 0x41;
        // 0xC2 is 'B' (0x42) with the top bit set. The CR LF pair takes no byte of its own and
        // leaves a single mark, which reads back as one line feed.
        expected[c.offset + 1] = 0xC2;
        expected[c.offset + 2] = 0x43;
        expected[c.offset + 3] = 0x00;
        EXPECT_EQ(readFile(path), expected); // the bytes after the terminator keep their values
        EXPECT_EQ(noteEditTextOf(disk, path, c.mode, c.slot), "AB\nC");
    }
}

TEST_F(FileNoteEditTest, aFileThatCannotTakeTheNoteKeepsItsBytesAndSaysWhy) {
    const auto wrongSize = dir.file("short.GME");
    writeFile(wrongSize, countingBytes(kGmeSize - 1));
    EXPECT_EQ(storeFileNote(disk, wrongSize, CardMode::PlayStation, 0, "X").error,
              (FileError{FileProblem::WrongSize, wrongSize}));
    EXPECT_EQ(readFile(wrongSize), countingBytes(kGmeSize - 1));

    const auto missing = dir.file("gone.GME");
    const NoteEditResult gone = storeFileNote(disk, missing, CardMode::PlayStation, 0, "X");
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.error->problem, FileProblem::NotFound);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const auto path = dir.file("locked.GME");
    writeFile(path, countingBytes(kGmeSize));
    test::FailingFileStore failing(disk);
    failing.failAtCommit();
    EXPECT_EQ(storeFileNote(failing, path, CardMode::PlayStation, 3, "X").error,
              (FileError{FileProblem::CommitFailed, path}));
    // A count of one also shows that a failed commit is not tried again.
    EXPECT_EQ(failing.commits, 1);
    EXPECT_EQ(readFile(path), countingBytes(kGmeSize));
}

} // namespace
} // namespace ombrel::ops
