/*
 * Moves single saves from one database file to another through save-export and save-import, and
 * checks the bytes at each stop. Source and target are built in memory with occupied blocks or
 * pages in awkward places, so the save must be gathered along its chain and laid out anew in the
 * target. After an import the directory data, links, checksums and content are compared and
 * file-check must agree. Imports that are refused must give their message and leave the target as
 * it was.
 */
#include "ConvertFixture.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using namespace conv;

// The last of a frame's 128 bytes is the XOR of the 127 before it. The offset counts from the
// start of the file, so for a database file it includes the header.
bool frameChecksumHolds(const Image& file, std::size_t frameAt) {
    Byte x = 0;
    for (std::size_t i = 0; i < 127; ++i)
        x ^= file[frameAt + i];
    return x == file[frameAt + 127];
}

TEST(SaveTransfer, McsMovesAPlayStationSaveBetweenFiles) {
    TempDir dir;
    Image from = psCard();
    addPsSave(from, {1}, 4);
    // The two blocks are not neighbours, so copying 16384 bytes straight from block 3 would take
    // the wrong second block.
    addPsSave(from, {3, 6}, 9); // listed at positions 2 and 3
    writeFile(dir.file("from.gme"), gmeFile(from));
    Image to = psCard();
    // Blocks 1 and 3 are taken and 2 can be reused, so the incoming save has to be split around
    // block 3.
    addPsSave(to, {1, 3}, 5);
    setPsDirectory(to, 2, 0xA1, 0x07); // deleted: free for a paste
    writeFile(dir.file("to.gme"), gmeFile(to, {{1, "left alone"}}));

    // Position 3 is the second block of the save, block 6. The export still has to give the whole
    // save, beginning with the frame and data of block 3.
    ToolRun run =
        runTool({"save-export", dir.file("from.gme").string(), "3", dir.file("save.mcs").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    Image mcs = readFile(dir.file("save.mcs"));
    ASSERT_EQ(mcs.size(), 128u + 2 * 8192);
    EXPECT_EQ(slice(mcs, 0, 128), slice(from, 128 * 3, 128));
    EXPECT_EQ(slice(mcs, 128, 8192), slice(from, 3 * 8192, 8192));
    EXPECT_EQ(slice(mcs, 128 + 8192, 8192), slice(from, 6 * 8192, 8192));

    // Position 2 is the first block of the same save, and the .srm form is its two blocks without
    // the 128-byte frame.
    run =
        runTool({"save-export", dir.file("from.gme").string(), "2", dir.file("save.srm").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("save.srm")), slice(mcs, 128, 2 * 8192));

    // A size field that says one block, where the file holds two: the import takes the blocks'.
    mcs[4] = 0x00;
    // 0x20 * 256 = 8192, the size of one block.
    mcs[5] = 0x20;
    mcs[6] = mcs[7] = 0x00;
    // The checksum is cleared and built up again over bytes 0 to 126, so the changed size is the
    // one thing that does not fit the file.
    mcs[127] = 0;
    for (int i = 0; i < 127; ++i)
        mcs[127] ^= mcs[std::size_t(i)];
    writeFile(dir.file("save.mcs"), mcs);
    run = runTool({"save-import", dir.file("to.gme").string(), dir.file("save.mcs").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    Image file = readFile(dir.file("to.gme"));
    EXPECT_EQ(slice(file, kGmeImage + 128 * 2 + 4, 4), (Image{0x00, 0x40, 0x00, 0x00}));
    // The free blocks are 2 and 4 on: the save lands on 2 -> 4.
    const std::size_t dir2 = kGmeImage + 128 * 2, dir4 = kGmeImage + 128 * 4;
    EXPECT_EQ(file[dir2], 0x51);
    // Link 3 leads to block 4, being the block's number less one.
    EXPECT_EQ(file[dir2 + 8], 3);
    EXPECT_EQ(file[dir4], 0x53);
    EXPECT_EQ(file[dir4 + 8], 0xFF);
    EXPECT_EQ(file[dir4 + 9], 0xFF);
    EXPECT_EQ(slice(file, dir2 + 10, 12), slice(from, 128 * 3 + 10, 12)); // its product code
    EXPECT_TRUE(frameChecksumHolds(file, dir2));
    EXPECT_TRUE(frameChecksumHolds(file, dir4));
    // The database header repeats the directory: the state of block b at byte 21 + b and its link
    // at 37 + b. Both must agree with the frames in the card image.
    EXPECT_EQ(file[21 + 2], 0x51);
    EXPECT_EQ(file[37 + 2], 3);
    EXPECT_EQ(file[21 + 4], 0x53);
    EXPECT_EQ(file[37 + 4], 0xFF);
    EXPECT_EQ(slice(file, kGmeImage + 2 * 8192, 8192), slice(mcs, 128, 8192));
    EXPECT_EQ(slice(file, kGmeImage + 4 * 8192, 8192), slice(mcs, 128 + 8192, 8192));
    EXPECT_EQ(file[64 + 256], 'l'); // notes stay where they were
    EXPECT_EQ(runTool({"file-check", dir.file("to.gme").string()}).status, 0);

    // The same save again is the same game.
    run = runTool({"save-import", dir.file("to.gme").string(), dir.file("save.mcs").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("The same game can't be copied more than once."), std::string::npos);
    // The refused second import must not have touched the file, so it is compared whole.
    EXPECT_EQ(readFile(dir.file("to.gme")), file);
}

TEST(SaveTransfer, NoteMovesWithItsExtensionAndANewInodeChain) {
    TempDir dir;
    Image from = pak();
    // Entry 0 stays empty and the pages are out of order. Position 1 below still means this note,
    // since positions count the notes and not the entries.
    addNote(from, 1, {9, 5, 12}, 3, 'B');
    writeFile(dir.file("from.n64"), n64File(from));
    Image to = pak();
    // Pages 5 and 6 and entry 0 are taken, so the note has to land on pages 7 to 9 and in entry 1.
    addNote(to, 0, {5, 6}, 7, 'A');
    writeFile(dir.file("to.n64"), n64File(to));

    ToolRun run = runTool(
        {"save-export", dir.file("from.n64").string(), "1", dir.file("twine.note").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    Image note = readFile(dir.file("twine.note"));
    ASSERT_EQ(note.size(), 32u + 3 * 256);
    EXPECT_EQ(note[6], 0xCA);
    EXPECT_EQ(note[7], 0xFE);
    EXPECT_EQ(note[12], 'B');
    EXPECT_EQ(slice(note, 16, 16), slice(from, 3 * 256 + 32 + 16, 16));
    // The pages are written in chain order: page 9 comes first and page 12 third, at 32 + 512.
    EXPECT_EQ(slice(note, 32, 256), slice(from, 9 * 256, 256));
    EXPECT_EQ(slice(note, 32 + 512, 256), slice(from, 12 * 256, 256));

    run = runTool(
        {"save-export", dir.file("from.n64").string(), "1", dir.file("twine.raw").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("twine.raw")), slice(note, 32, 3 * 256));

    run = runTool({"save-import", dir.file("to.n64").string(), dir.file("twine.note").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    Image file = readFile(dir.file("to.n64"));
    // Page 1 is the inode page, with two bytes for each page of the pak and the number in the
    // second. Entry 1 is 32 bytes into page 3.
    const std::size_t inode = kN64Image + 256, entry = kN64Image + 3 * 256 + 32;
    EXPECT_EQ(file[inode + 2 * 7 + 1], 8);
    EXPECT_EQ(file[inode + 2 * 8 + 1], 9);
    // 1 ends a chain, so the note runs 7 -> 8 -> 9.
    EXPECT_EQ(file[inode + 2 * 9 + 1], 1);
    // The checksum is the low byte of the sum from byte 10 on, which is where the two bytes of
    // page 5 begin.
    unsigned sum = 0;
    for (std::size_t i = 10; i < 256; ++i)
        sum += file[inode + i];
    EXPECT_EQ(file[inode + 1], Byte(sum));
    // Page 2 holds a copy of the inode page and must be updated with it.
    EXPECT_EQ(slice(file, inode + 256, 256), slice(file, inode, 256));
    EXPECT_EQ(slice(file, entry, 6), slice(note, 0, 6));
    EXPECT_EQ(file[entry + 6], 0);
    EXPECT_EQ(file[entry + 7], 7);
    EXPECT_EQ(file[entry + 12], 'B');
    EXPECT_EQ(slice(file, entry + 16, 16), slice(note, 16, 16));
    EXPECT_EQ(slice(file, kN64Image + 7 * 256, 3 * 256), slice(note, 32, 3 * 256));
    EXPECT_EQ(runTool({"file-check", dir.file("to.n64").string()}).status, 0);
}

TEST(SaveTransfer, ImportRefusedWithoutRoomOrWithSixteenNotes) {
    TempDir dir;
    Image full = psCard();
    for (int b = 1; b <= 15; ++b)
        addPsSave(full, {b}, Byte(20 + b));
    Image onePlaystation = psCard();
    addPsSave(onePlaystation, {1}, 3);
    Image sixteen = pak();
    // One page each, 5 to 20, so plenty of pages stay free and the number of notes is what stops
    // the import.
    for (int e = 0; e < 16; ++e)
        addNote(sixteen, e, {5 + e}, Byte(e));
    Image crowded = pak();
    addNote(crowded, 0, {5}, 1);
    // Pages 6 to 126 each point to the next and 127 ends the chain. Two notes thus fill the pak,
    // well below the limit of sixteen, and the import fails for lack of pages.
    for (int page = 6; page <= 127; ++page) // one note over every other page
        crowded[256 + 2 * page + 1] = page == 127 ? 0x01 : Byte(page + 1);
    // The links were written by hand, so the inode pages need their checksums renewed.
    sealInodePages(crowded);
    // Gives entry 1 its first page, 6, the head of the long chain.
    crowded[3 * 256 + 32 + 7] = 6;
    Image oneNote = pak();
    addNote(oneNote, 0, {5}, 40);

    writeFile(dir.file("one.gme"), gmeFile(onePlaystation));
    writeFile(dir.file("one.n64"), n64File(oneNote));
    ASSERT_EQ(
        runTool({"save-export", dir.file("one.gme").string(), "1", dir.file("one.mcs").string()})
            .status,
        0);
    ASSERT_EQ(
        runTool({"save-export", dir.file("one.n64").string(), "1", dir.file("one.note").string()})
            .status,
        0);

    struct Case {
        const char* file;
        Image bytes;
        const char* save;
        const char* message;
    } cases[] = {
        {"full.gme", gmeFile(full), "one.mcs",
         "Destination doesn't have enough space to paste the game"},
        {"sixteen.n64", n64File(sixteen), "one.note",
         "No more game save can be copied because N64 allows 16 game save only"},
        {"crowded.n64", n64File(crowded), "one.note",
         "Destination doesn't have enough space to paste the game"},
        {"wrong.gme", gmeFile(onePlaystation), "one.note", "N64 note"},
    };
    // The last case has free blocks, so its refusal must be about an N64 note offered to a
    // PlayStation file. In each case the file must keep its bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(dir.file(c.file), c.bytes);
        ToolRun run =
            runTool({"save-import", dir.file(c.file).string(), dir.file(c.save).string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(readFile(dir.file(c.file)), c.bytes);
    }
}

} // namespace
} // namespace ombrel::test
