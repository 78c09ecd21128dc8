/*
 * Checks the creation, scanning and layout of a file made of a 64-byte header, 16 note slots of
 * 256 bytes and, from offset 4160, a pak image of 128 pages of 256 bytes. The creation tests
 * compare a new file with literal offsets and bytes, then use its last part as a pak. The scan
 * tests lay a pak built by the fixture over that part and read back the tables and raw bytes. The
 * last test ties the offset functions to the same numbers.
 */
#include "PakFixture.h"
#include "card/PakCheck.h"
#include "card/PakListing.h"
#include "dbfile/DbLayout.h"
#include "dbfile/N64FileCreate.h"
#include "dbfile/N64FileScan.h"
#include "platform/QtFileStore.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// Copies a slice of the file. The caller must keep offset + size within the file, as nothing here
// checks it.
std::vector<Byte> at(const std::vector<Byte>& file, std::size_t offset, std::size_t size) {
    return {file.begin() + long(offset), file.begin() + long(offset + size)};
}

TEST(CreateN64File, WritesTheEmptyFileByteForByte) {
    TempDir dir;
    auto path = dir.file("new.n64");
    QtFileStore store;
    ASSERT_EQ(CreateN64File(store, path), std::nullopt);
    std::vector<Byte> file = readFile(path);
    // Stops the test on a wrong size, because the slices below would run past the end of a shorter
    // file: 64 + 16 * 256 + 128 * 256 = 36928.
    ASSERT_EQ(file.size(), 36928u);

    // Starting from zeros makes the comparison of all 64 bytes catch a stray value outside the
    // signature, byte 18 and bytes 21..36.
    std::vector<Byte> header(64, 0);
    std::string signature = "123-456-STD";
    std::copy(signature.begin(), signature.end(), header.begin());
    header[18] = 1;
    std::fill_n(header.begin() + 21, 16, 3);
    EXPECT_EQ(at(file, 0, 64), header);
    EXPECT_EQ(at(file, 64, 4096), std::vector<Byte>(4096, 0));

    const std::vector<Byte> idTail = {0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0xFE, 0xF1};
    // Each offset is 4160 + block + 24; for the block at 32 that is 4216.
    for (std::size_t offset : {4216u, 4280u, 4312u, 4376u})
        EXPECT_EQ(at(file, offset, 8), idTail) << offset;
    std::vector<Byte> page0 = at(file, 4160, 256);
    for (std::size_t copy : {32u, 96u, 128u, 192u})
        std::fill_n(page0.begin() + long(copy) + 24, 8, 0);
    EXPECT_EQ(page0, std::vector<Byte>(256, 0)) << "page 0 holds only the four ID blocks";

    // Byte 1 is the low byte of the sum of bytes 10..255: 123 free entries of 3 give 369 = 0x171,
    // so 0x71.
    const std::vector<Byte> inodeStart = {0x00, 0x71, 0x00, 0x13, 0x80, 0x3F,
                                          0x75, 0x40, 0x00, 0x00, 0x00, 0x03};
    EXPECT_EQ(at(file, 4416, 12), inodeStart);
    EXPECT_EQ(at(file, 4672, 256), at(file, 4416, 256));
    // Entry n takes bytes 2n and 2n + 1, so the odd bytes 11..255 mark pages 5..127 free.
    for (std::size_t i = 11; i < 256; ++i)
        ASSERT_EQ(file[4416 + i], i % 2 ? 0x03 : 0x00) << i;
    EXPECT_EQ(at(file, 4928, file.size() - 4928), std::vector<Byte>(file.size() - 4928, 0));
}

TEST(CreateN64File, TheNewPakImageIsUsableAndEmpty) {
    std::vector<Byte> file = newN64FileImage();
    std::vector<Byte> image(file.begin() + 4160, file.end());
    MemoryFrameSource pak(image, n64::kPageSize);
    EXPECT_TRUE(CheckPak(pak));

    PakTables tables;
    PakDirectory directory;
    ScanN64File(file, tables, directory);
    EXPECT_EQ(tables.noteCount(), 0);
    // Pages 0..4 hold the pak's own tables, which leaves 128 - 5 = 123.
    EXPECT_EQ(tables.freePageCount(), 123);
    EXPECT_EQ(presentPakNotes(tables, directory.noteTable).totalsText,
              " Total used pages=0, Empty pages=123");
}

TEST(CreateN64File, ReportsAFileItCannotCreate) {
    TempDir dir;
    QtFileStore store;
    const auto path = dir.file("missing-folder") / "new.n64";
    EXPECT_EQ(CreateN64File(store, path), (FileError{FileProblem::CannotCreate, path}));
}

TEST(ScanN64File, ListsTheSavesOfThePakImage) {
    TestPak pak;
    pak.addNote(0, {5, 6, 7}, "RACER");
    pak.addNote(2, {9, 10}, "GOLF");
    std::vector<Byte> file = newN64FileImage();
    // Replaces the pak image only; the header and note slots before 4160 stay as created.
    std::copy(pak.image().begin(), pak.image().end(), file.begin() + 4160);

    PakTables tables;
    PakDirectory directory;
    ScanN64File(file, tables, directory);
    EXPECT_EQ(tables.startPage(1), 5);
    // Notes are numbered from 1 over the used entries, so entry 2 is note 2 while entry 1 is
    // empty.
    EXPECT_EQ(tables.startPage(2), 9);
    // The link of page 5 has its low byte at 2 * 5 + 1 = 11. The chain runs 5, 6, 7 and ends with
    // the mark 1.
    EXPECT_EQ(directory.inodeTable[11], 6);
    EXPECT_EQ(directory.inodeTable[13], 7);
    EXPECT_EQ(directory.inodeTable[15], 1);
    PakListing listing = presentPakNotes(tables, directory.noteTable);
    ASSERT_EQ(listing.notes.size(), 2u);
    EXPECT_EQ(listing.notes[0].text, "RACER Game 1, 3 page(s) used");
    EXPECT_EQ(listing.notes[1].text, "GOLF Game 2, 2 page(s) used");
    EXPECT_EQ(listing.totalsText, " Total used pages=5, Empty pages=118");
    EXPECT_EQ(tables.freePageCount(), 118);
}

TEST(ScanN64File, AShortFileReadsAsZerosPastItsEnd) {
    TestPak pak;
    pak.addNote(0, {5}, "A");
    std::vector<Byte> file = newN64FileImage();
    std::copy(pak.image().begin(), pak.image().end(), file.begin() + 4160);
    PakTables tables;
    PakDirectory directory;
    // With a nonzero fill, the zeros expected below can only come from the scan.
    directory.noteTable.fill(0x77);
    // Cut inside the inode table: its entries from page 40 on are gone.
    ScanN64File(ConstBytes(file).first(4416 + 80), tables, directory);
    EXPECT_EQ(tables.noteCount(), 0) << "the note table lies past the end";
    EXPECT_EQ(directory.noteTable, NoteTableBytes{});
    // The 80 bytes left hold entries 0..39, so byte 79 is the last one read from the file.
    EXPECT_EQ(directory.inodeTable[79], 0x03);
    EXPECT_EQ(directory.inodeTable[81], 0x00);
    // Entries 5..39 are 35 pages, less page 5 makes 34. A zeroed entry does not count as free.
    EXPECT_EQ(tables.freePageCount(), 39 - 5) << "page 5 is the note's, 40 on are cut off";
}

TEST(N64FileLayout, PagesAndNoteSlotsSitAtTheirOffsets) {
    EXPECT_EQ(db::n64file::pageOffset(0), 4160u);
    EXPECT_EQ(db::n64file::pageOffset(1), 4416u);
    EXPECT_EQ(db::n64file::pageOffset(2), 4672u);
    EXPECT_EQ(db::n64file::pageOffset(3), 4928u);
    EXPECT_EQ(db::n64file::pageOffset(4), 5184u);
    EXPECT_EQ(db::n64file::pageOffset(5), 5440u);
    EXPECT_EQ(db::n64file::pageOffset(127) + 256, 36928u);
    EXPECT_EQ(db::n64file::noteOffset(0), 64u);
    EXPECT_EQ(db::n64file::noteOffset(1), 320u);
    EXPECT_EQ(db::n64file::noteOffset(15) + 256, 4160u);
}

} // namespace
} // namespace ombrel::test
