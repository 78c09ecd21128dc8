/*
 * Checks .GME files from creation through listing to editing a note, using card images built by
 * PsCard as the independent reference. A file is a 64-byte header, 15 note slots of 256 bytes and
 * the card image from byte 3904, 134976 bytes in all. The header mirrors the state and link of
 * each directory frame, and the listing takes its directory from these mirrors while titles come
 * from the image. Tests that write go through a file store and then compare the bytes on disk.
 */
#include "PsCardFixture.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/DatabaseHeader.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/GmeListing.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/GmeNotes.h"
#include "platform/QtFileStore.h"
#include "support/FailingFileStore.h"
#include "support/TempDir.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::db;
using test::PsCard;

namespace {

// Bytes 0 to 19 of a header: the 11 signature characters, zeros up to byte 17, then 1 at byte 18
// and 0 at byte 19.
const std::vector<Byte> kHeaderStart = {'1', '2', '3', '-', '4', '5', '6', '-', 'S', 'T',
                                        'D', 0,   0,   0,   0,   0,   0,   0,   1,   0};

// The range at to at + size must lie within bytes; nothing here checks it, so tests assert the
// file size first where it could be wrong.
std::vector<Byte> slice(const std::vector<Byte>& bytes, std::size_t at, std::size_t size) {
    return std::vector<Byte>(bytes.begin() + std::ptrdiff_t(at),
                             bytes.begin() + std::ptrdiff_t(at + size));
}

std::vector<std::string> texts(const gme::GmeListing& listing) {
    std::vector<std::string> out;
    for (const auto& item : listing.entries)
        out.push_back(item.entry.text);
    return out;
}

} // namespace

TEST(DatabaseHeader, ConstantPartIsSignatureZerosAndVersion) {
    DatabaseHeaderBytes header = newDatabaseHeader();
    EXPECT_EQ(std::vector<Byte>(header.begin(), header.begin() + 20), kHeaderStart);
    EXPECT_TRUE(std::all_of(header.begin() + 20, header.end(), [](Byte b) { return b == 0; }));
}

TEST(GmeNewFile, IsAFormattedEmptyCardByteForByte) {
    test::TempDir dir;
    auto path = dir.file("new.GME");
    // The old file is longer than the 134976 bytes of a new one, so any part that survived would
    // show in the size check.
    test::writeFile(path, std::vector<Byte>(200000, 0x77)); // replaced, not patched
    QtFileStore store;
    ASSERT_EQ(gme::CreateGmeFile(store, path), std::nullopt);
    std::vector<Byte> file = test::readFile(path);
    ASSERT_EQ(file.size(), 134976u);

    std::vector<Byte> header = kHeaderStart;
    header.push_back(0x01); // restorable
    header.push_back(0x4D);
    // Bytes 22 to 36 mirror the states of the 15 free blocks. The link mirrors from byte 37 on
    // stay zero in a new file, although the directory frames themselves hold 0xFF links.
    header.insert(header.end(), 15, 0xA0);
    header.resize(64, 0);
    EXPECT_EQ(slice(file, 0, 64), header);
    EXPECT_EQ(slice(file, 64, 3840), std::vector<Byte>(3840, 0));

    // Byte 127 is the XOR of the bytes before it: 0x4D ^ 0x43 = 0x0E. In a free directory frame
    // the two 0xFF bytes cancel out, which leaves 0xA0.
    std::vector<Byte> frame0(128, 0);
    frame0[0] = 0x4D;
    frame0[1] = 0x43;
    frame0[127] = 0x0E;
    for (std::size_t f = 0; f < 1024; ++f) {
        std::vector<Byte> expected(128, 0);
        // The first frame of each 64-frame block repeats frame 0, and so does frame 63. This test
        // must come before the ranges below; the frames of blocks 1 to 15 that match no branch are
        // all zero.
        if (f % 64 == 0 || f == 63) {
            expected = frame0;
        } else if (f <= 15) {
            expected[0] = 0xA0;
            expected[8] = expected[9] = 0xFF;
            expected[127] = 0xA0;
        } else if (f <= 35) {
            expected[0] = expected[1] = expected[2] = expected[3] = 0xFF;
            expected[8] = expected[9] = 0xFF;
        } else if (f <= 62) {
            expected.assign(128, 0xFF);
        }
        ASSERT_EQ(slice(file, 3904 + 128 * f, 128), expected) << "frame " << f;
    }
    // 3904 + 128 * 7 = 4800, so the link bytes 8 and 9 are at 4808 and 4809 and the checksum is at
    // 4927.
    EXPECT_EQ(file[4800], 0xA0); // directory frame 7
    EXPECT_EQ(file[4808], 0xFF);
    EXPECT_EQ(file[4809], 0xFF);
    EXPECT_EQ(file[4927], 0xA0);

    gme::GmeListing listing = gme::ListGmeFile(file);
    EXPECT_EQ(texts(listing), std::vector<std::string>(15, "Null"));
    // A free block has no note at all, which differs from a save whose note is empty.
    for (const auto& item : listing.entries)
        EXPECT_FALSE(item.note);
}

TEST(GmeNewFile, ReportsAFileThatCannotBeCreated) {
    test::TempDir dir;
    QtFileStore store;
    const auto path = dir.file("missing-folder") / "x.GME";
    EXPECT_EQ(gme::CreateGmeFile(store, path), (FileError{FileProblem::CannotCreate, path}));
}

TEST(GmeListing, ListsSavesFromTheMirrorsWithTheirNotes) {
    PsCard card;
    card.addSave({4, 7, 9}, test::sjis("AB CD"));
    // Setting the title again clears the frame and writes a longer title, with a kanji pair after
    // the letters.
    card.setTitle(4, [] {
        std::vector<Byte> t = test::sjis("AB CD");
        t.insert(t.end(), test::kKanji.begin(), test::kKanji.end());
        return t;
    }());
    card.addSave({10}, test::sjis("SOLO"));
    card.addSave({12}, test::sjis("GONE"));
    // Frame 12 * 64 is the title frame of block 12. Without its 'S' the save is still listed, but
    // under its block number instead of its title.
    card.frame(12 * 64)[0] = 0xFF;
    // Slot s belongs to block s + 1, so slots 3, 6 and 8 are the notes of blocks 4, 7 and 9, the
    // three pages of the first save.
    std::vector<std::string> notes(15);
    notes[3] = "first";
    notes[6] = std::string("A") + char(0xC2) + "C"; // "AB", line break, "C"
    notes[8] = "last";
    notes[0] = "note of a free block";
    std::vector<Byte> file = card.gmeFile(notes);
    file[0] = 'X'; // the signature is never checked

    gme::GmeListing listing = gme::ListGmeFile(file);
    std::vector<std::string> expected(15, "Null");
    expected[0] = "AB"; // cut at the blank at position 2, as the file panel does
    expected[1] = "Middle page of game  1";
    expected[2] = "Last page of game  1";
    expected[3] = "SOLO";
    expected[4] = "Game  12, NULL";
    EXPECT_EQ(texts(listing), expected);
    EXPECT_EQ(listing.entries[0].note, "first");
    EXPECT_EQ(listing.entries[1].note, "ABC");
    EXPECT_EQ(listing.entries[2].note, "last");
    // Block 10 has an empty slot, so its note is present but empty. Entry 5 is free block 1, whose
    // slot does hold text, and yet no note is given.
    EXPECT_EQ(listing.entries[3].note, "");
    EXPECT_FALSE(listing.entries[5].note);
}

TEST(GmeListing, DeletedSaveInTheMirrorIsFreeWhateverTheImageSays) {
    PsCard card;
    card.addSave({4}, test::sjis("GONE"));
    std::vector<Byte> file = card.gmeFile();
    file[25] = 0xA0;             // StateMirror of block 4
    file[3904 + 128 * 4] = 0xA1; // the directory frame keeps the kind
    gme::GmeListing listing = gme::ListGmeFile(file);
    EXPECT_EQ(texts(listing), std::vector<std::string>(15, "Null"));
    // Lists count from 1, and with all 15 blocks free, block 4 is the fourth free one.
    EXPECT_EQ(listing.tables.FreeList[4], 4);
}

TEST(GmeDirectory, UnusableMirrorStateLeavesOutItsPosition) {
    PsCard card;
    // State 0x00 means neither a save nor a free block, so 14 of the 15 positions remain.
    card.setDirectory(5, 0x00, 0xFF);
    EXPECT_EQ(gme::ListGmeFile(card.gmeFile()).entries.size(), 14u);
}

TEST(DatabaseFile, AShortFileReadsAsZerosPastItsEndAndAMissingOneIsNotFound) {
    PsCard card;
    card.addSave({2, 3}, test::sjis("X"));
    std::vector<Byte> file = card.gmeFile();
    // The state mirror of block b is byte 21 + b and its link mirror byte 37 + b. 24 bytes
    // therefore keep the state of block 2 at byte 23 but lose its link at byte 39.
    file.resize(24); // mirrors of frames 0..2 only
    test::TempDir dir;
    test::writeFile(dir.file("short.GME"), file);
    QtFileStore store;

    DatabaseFile shortFile(dir.file("short.GME"), CardMode::PlayStation);
    ASSERT_EQ(shortFile.load(store), std::nullopt);
    EXPECT_EQ(shortFile.storedSize(), 24u);
    EXPECT_FALSE(shortFile.hasLayoutSize());
    // The buffer is filled up to full size, so scanning needs no length checks of its own;
    // storedSize() still tells what was on disk.
    ASSERT_EQ(shortFile.bytes().size(), 134976u);
    ps::DirectoryTables tables;
    gme::ScanFileDirectory(shortFile.bytes(), tables);
    EXPECT_EQ(tables.state[2], 0x51);
    EXPECT_EQ(tables.link[2], 0x00); // beyond the end: zero
    EXPECT_EQ(tables.state[3], 0x00);
    EXPECT_EQ(tables.blockAt(1), 2);
    // The zero link of block 2 names block 1, as a link is the block number less one. Block 1 is
    // free, so the chain ends there and block 1 follows as a free block. The others read as state
    // 0x00 and get no position.
    EXPECT_EQ(tables.blockAt(2), 1);
    EXPECT_EQ(tables.blockAt(3), 0);

    DatabaseFile missing(dir.file("none.GME"), CardMode::PlayStation);
    EXPECT_EQ(missing.load(store), (FileError{FileProblem::NotFound, dir.file("none.GME")}));
}

TEST(GmeHeader, HeaderFromCardMirrorsStatesAndLinks) {
    PsCard card;
    card.addSave({4, 7}, test::sjis("A"));
    MemoryFrameSource source = card.source();
    DatabaseHeaderBytes header;
    ASSERT_TRUE(gme::HeaderFromCard(source, header));
    EXPECT_EQ(std::vector<Byte>(header.begin(), header.begin() + 20), kHeaderStart);
    EXPECT_EQ(header[20], 1);
    EXPECT_EQ(header[21], 'M');
    EXPECT_EQ(header[25], 0x51);
    EXPECT_EQ(header[28], 0x53);
    EXPECT_EQ(header[22], 0xA0);
    EXPECT_EQ(header[37], 0); // reserved
    // Byte 37 + 4 holds the link of block 4: 6, for block 7. Byte 44 is the end mark of block 7.
    EXPECT_EQ(header[41], 6);
    EXPECT_EQ(header[44], 0xFF);
    EXPECT_TRUE(std::all_of(header.begin() + 53, header.end(), [](Byte b) { return b == 0; }));
    EXPECT_EQ(std::vector<Byte>(header.begin(), header.end()), slice(card.gmeFile(), 0, 64));
}

TEST(GmeFrameSource, FramesOfTheImageInMemory) {
    std::vector<Byte> file = gme::emptyGmeFile();
    MemoryFrameSource frames = gme::imageFrames(file);
    std::array<Byte, 128> frame{};
    ASSERT_TRUE(frames.readFrame(7, frame));
    EXPECT_EQ(frame[0], 0xA0);
    // Frames run from 0 to 1023. The last one covers the final 128 bytes of the file, and a write
    // goes straight into the vector.
    EXPECT_FALSE(frames.readFrame(1024, frame));
    frame.fill(0x5A);
    ASSERT_TRUE(frames.writeFrame(1023, frame));
    EXPECT_EQ(slice(file, 134976 - 128, 128), std::vector<Byte>(128, 0x5A));
    MemoryFrameSource readOnly = gme::readOnlyImageFrames(file);
    EXPECT_FALSE(readOnly.writeFrame(0, frame));
}

TEST(GmeNotes, EditedNoteGoesToItsSlotOnlyInAFileOfTheRightSize) {
    PsCard card;
    card.addSave({4, 7, 9}, test::sjis("A"));
    test::TempDir dir;
    auto path = dir.file("n.GME");
    test::writeFile(path, card.gmeFile());
    gme::GmeListing listing = gme::ListGmeFile(card.gmeFile());
    int block = listing.entries[1].entry.block; // the middle page's note is slot 6, at 1,600
    ASSERT_EQ(block, 7);

    QtFileStore store;
    std::array<Byte, kNoteSlotSize> slot{};
    storeNoteText("AB\nC", slot);
    EXPECT_EQ(gme::writeGmeNote(store, path, std::size_t(block - 1), slot), std::nullopt);
    std::vector<Byte> file = test::readFile(path);
    // A line break takes no byte of its own: it sets the top bit of the character before it, so
    // 'B', 0x42, becomes 0xC2.
    EXPECT_EQ(slice(file, 1600, 4), (std::vector<Byte>{0x41, 0xC2, 0x43, 0x00}));
    EXPECT_EQ(gme::ListGmeFile(file).entries[1].note, "ABC");
    // Slots run from 0 to 14. Slot 15 would start at 64 + 256 * 15 = 3904, the first byte of the
    // card image.
    EXPECT_EQ(gme::writeGmeNote(store, path, 15, slot),
              (FileError{FileProblem::WriteFailed, path}));

    // 4000 bytes would still hold all of slot 0, yet the file is refused for its size and stays as
    // it was.
    file.resize(4000);
    test::writeFile(path, file);
    EXPECT_EQ(gme::writeGmeNote(store, path, 0, slot), (FileError{FileProblem::WrongSize, path}));
    EXPECT_EQ(test::readFile(path), file);
    EXPECT_EQ(gme::writeGmeNote(store, dir.file("none.GME"), 0, slot),
              (FileError{FileProblem::NotFound, dir.file("none.GME")}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.GME")));
}

TEST(GmeNotes, AFailedCommitLeavesTheOldFileAndNothingElse) {
    using Fault = test::FailingFileStore::Fault;
    struct Case {
        Fault fault;
        FileProblem problem;
    };
    for (Case c : {Case{Fault::AtOpen, FileProblem::CannotCreate},
                   Case{Fault::AfterBytes, FileProblem::WriteFailed},
                   Case{Fault::AtCommit, FileProblem::CommitFailed}}) {
        test::TempDir dir;
        const auto path = dir.file("n.GME");
        const std::vector<Byte> old = gme::emptyGmeFile();
        test::writeFile(path, old);
        QtFileStore disk;
        test::FailingFileStore store(disk);
        if (c.fault == Fault::AtOpen)
            store.failAtOpen();
        else if (c.fault == Fault::AfterBytes)
            store.failAfterBytes(1000);
        else
            store.failAtCommit();

        std::array<Byte, kNoteSlotSize> slot{};
        storeNoteText("lost", slot);
        EXPECT_EQ(gme::writeGmeNote(store, path, 3, slot), (FileError{c.problem, path}));
        EXPECT_EQ(test::readFile(path), old);
        // One entry means that n.GME is all that is left, with no temporary file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}
