#include "PsCardFixture.h"
#include "dbfile/DatabaseHeader.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/GmeListing.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/GmeNotes.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::db;
using test::PsCard;

namespace {

const std::vector<Byte> kHeaderStart = {'1', '2', '3', '-', '4', '5', '6', '-', 'S', 'T',
                                        'D', 0,   0,   0,   0,   0,   0,   0,   1,   0};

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
    test::writeFile(path, std::vector<Byte>(200000, 0x77)); // replaced, not patched
    ASSERT_TRUE(gme::CreateGmeFile(path));
    std::vector<Byte> file = test::readFile(path);
    ASSERT_EQ(file.size(), 134976u);

    std::vector<Byte> header = kHeaderStart;
    header.push_back(0x01); // restorable
    header.push_back(0x4D);
    header.insert(header.end(), 15, 0xA0);
    header.resize(64, 0);
    EXPECT_EQ(slice(file, 0, 64), header);
    EXPECT_EQ(slice(file, 64, 3840), std::vector<Byte>(3840, 0));

    std::vector<Byte> frame0(128, 0);
    frame0[0] = 0x4D;
    frame0[1] = 0x43;
    frame0[127] = 0x0E;
    for (std::size_t f = 0; f < 1024; ++f) {
        std::vector<Byte> expected(128, 0);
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
    EXPECT_EQ(file[4800], 0xA0); // directory frame 7
    EXPECT_EQ(file[4808], 0xFF);
    EXPECT_EQ(file[4809], 0xFF);
    EXPECT_EQ(file[4927], 0xA0);

    gme::GmeListing listing = gme::ListGmeFile(path);
    EXPECT_TRUE(listing.opened);
    EXPECT_EQ(texts(listing), std::vector<std::string>(15, "Null"));
    for (const auto& item : listing.entries)
        EXPECT_FALSE(item.note);
}

TEST(GmeNewFile, ReportsAFileThatCannotBeCreated) {
    test::TempDir dir;
    EXPECT_FALSE(gme::CreateGmeFile(dir.file("missing-folder") / "x.GME"));
}

TEST(GmeListing, ListsSavesFromTheMirrorsWithTheirNotes) {
    PsCard card;
    card.addSave({4, 7, 9}, test::sjis("AB CD"));
    card.setTitle(4, [] {
        std::vector<Byte> t = test::sjis("AB CD");
        t.insert(t.end(), test::kKanji.begin(), test::kKanji.end());
        return t;
    }());
    card.addSave({10}, test::sjis("SOLO"));
    card.addSave({12}, test::sjis("GONE"));
    card.frame(12 * 64)[0] = 0xFF;
    std::vector<std::string> notes(15);
    notes[3] = "first";
    notes[6] = std::string("A") + char(0xC2) + "C"; // "AB", line break, "C"
    notes[8] = "last";
    notes[0] = "note of a free block";
    std::vector<Byte> file = card.gmeFile(notes);
    file[0] = 'X'; // the signature is never checked
    test::TempDir dir;
    test::writeFile(dir.file("a.GME"), file);

    gme::GmeListing listing = gme::ListGmeFile(dir.file("a.GME"));
    ASSERT_TRUE(listing.opened);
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
    EXPECT_EQ(listing.entries[3].note, "");
    EXPECT_FALSE(listing.entries[5].note);
}

TEST(GmeListing, DeletedSaveInTheMirrorIsFreeWhateverTheImageSays) {
    PsCard card;
    card.addSave({4}, test::sjis("GONE"));
    std::vector<Byte> file = card.gmeFile();
    file[25] = 0xA0;             // StateMirror of block 4
    file[3904 + 128 * 4] = 0xA1; // the directory frame keeps the kind
    test::TempDir dir;
    test::writeFile(dir.file("d.GME"), file);
    gme::GmeListing listing = gme::ListGmeFile(dir.file("d.GME"));
    EXPECT_EQ(texts(listing), std::vector<std::string>(15, "Null"));
    EXPECT_EQ(listing.tables.FreeList[4], 4);
}

TEST(GmeDirectory, UnusableMirrorStateLeavesOutItsPosition) {
    PsCard card;
    card.setDirectory(5, 0x00, 0xFF);
    test::TempDir dir;
    test::writeFile(dir.file("u.GME"), card.gmeFile());
    EXPECT_EQ(gme::ListGmeFile(dir.file("u.GME")).entries.size(), 14u);
}

TEST(GmeDirectory, ShortFileReadsZerosAndMissingFileLeavesTablesAlone) {
    PsCard card;
    card.addSave({2, 3}, test::sjis("X"));
    std::vector<Byte> file = card.gmeFile();
    test::TempDir dir;
    test::writeFile(dir.file("full.GME"), file);
    file.resize(24); // mirrors of frames 0..2 only
    test::writeFile(dir.file("short.GME"), file);

    ps::DirectoryTables tables;
    ASSERT_TRUE(gme::ScanFileDirectory(dir.file("full.GME"), tables));
    EXPECT_EQ(tables.blockAt(2), 3);
    ps::DirectoryTables before = tables;
    EXPECT_FALSE(gme::ScanFileDirectory(dir.file("none.GME"), tables));
    EXPECT_EQ(tables.DisplayOrder, before.DisplayOrder);

    ASSERT_TRUE(gme::ScanFileDirectory(dir.file("short.GME"), tables));
    EXPECT_EQ(tables.state[2], 0x51);
    EXPECT_EQ(tables.link[2], 0x00); // beyond the end: zero, not the link read before
    EXPECT_EQ(tables.state[3], 0x00);
    EXPECT_EQ(tables.blockAt(1), 2);
    EXPECT_EQ(tables.blockAt(2), 1);
    EXPECT_EQ(tables.blockAt(3), 0);
    EXPECT_FALSE(gme::ListGmeFile(dir.file("none.GME")).opened);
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
    EXPECT_EQ(header[41], 6);
    EXPECT_EQ(header[44], 0xFF);
    EXPECT_TRUE(std::all_of(header.begin() + 53, header.end(), [](Byte b) { return b == 0; }));
    EXPECT_EQ(std::vector<Byte>(header.begin(), header.end()), slice(card.gmeFile(), 0, 64));
}

TEST(GmeFrameSource, ReadsTheImageAndWritesOnlyIntoAFileOfTheRightSize) {
    test::TempDir dir;
    auto path = dir.file("f.GME");
    ASSERT_TRUE(gme::CreateGmeFile(path));
    gme::GmeFrameSource source(path);
    std::array<Byte, 128> frame{};
    ASSERT_TRUE(source.readFrame(7, frame));
    EXPECT_EQ(frame[0], 0xA0);
    EXPECT_FALSE(source.readFrame(1024, frame));

    frame.fill(0x5A);
    ASSERT_TRUE(source.writeFrame(1023, frame));
    std::vector<Byte> file = test::readFile(path);
    EXPECT_EQ(file.size(), 134976u);
    EXPECT_EQ(slice(file, 134976 - 128, 128), std::vector<Byte>(128, 0x5A));

    file.resize(4000);
    test::writeFile(path, file);
    EXPECT_FALSE(source.writeFrame(1, frame));
    EXPECT_EQ(source.lastError(), DatabaseFile::Error::WrongSize);
    EXPECT_EQ(test::readFile(path).size(), 4000u);
    ASSERT_TRUE(source.readFrame(1, frame)); // past the end: zeros
    EXPECT_EQ(frame, (std::array<Byte, 128>{}));
}

TEST(GmeNotes, EditedNoteGoesToItsSlotOnlyInAFileOfTheRightSize) {
    PsCard card;
    card.addSave({4, 7, 9}, test::sjis("A"));
    test::TempDir dir;
    auto path = dir.file("n.GME");
    test::writeFile(path, card.gmeFile());
    gme::GmeListing listing = gme::ListGmeFile(path);
    int block = listing.entries[1].entry.block; // the middle page's note is slot 6, at 1,600
    ASSERT_EQ(block, 7);

    std::array<Byte, kNoteSlotSize> slot{};
    storeNoteText("AB\nC", slot);
    EXPECT_EQ(gme::writeGmeNote(path, std::size_t(block - 1), slot), DatabaseFile::Error::None);
    std::vector<Byte> file = test::readFile(path);
    EXPECT_EQ(slice(file, 1600, 4), (std::vector<Byte>{0x41, 0xC2, 0x43, 0x00}));
    EXPECT_EQ(gme::ListGmeFile(path).entries[1].note, "ABC");
    EXPECT_EQ(gme::writeGmeNote(path, 15, slot), DatabaseFile::Error::WriteFailed);

    file.push_back(0);
    test::writeFile(path, file);
    EXPECT_EQ(gme::writeGmeNote(path, 0, slot), DatabaseFile::Error::WrongSize);
    EXPECT_EQ(test::readFile(path), file);
    EXPECT_EQ(gme::writeGmeNote(dir.file("none.GME"), 0, slot), DatabaseFile::Error::CannotOpen);
}
