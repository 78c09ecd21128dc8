/*
 * Runs the tool's convert command, and in the last test file-list, on card and pak images built in
 * memory, and judges it by exit status, messages and the bytes left on disk. Each test writes its
 * input to a fresh temporary directory, runs the tool and compares the output with bytes the
 * fixture laid out. File extensions count as much as content here: they decide which conversions
 * are accepted. Later runs in a test often read what earlier ones wrote, so the order of the steps
 * matters.
 */
#include "ConvertFixture.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using namespace conv;

// The first save runs through blocks 2, 7 and 4, out of numeric order. A link is the next block's
// number less one, so the directory holds 6, 3 and then 0xFF for the end.
Image sampleCard() {
    Image card = psCard();
    addPsSave(card, {2, 7, 4}, 1);
    addPsSave(card, {5}, 2);
    setPsDirectory(card, 9, 0xA1, 0x0A); // a deleted save keeps its kind and old link
    return card;
}

// Entry 1 stays empty between the two notes. Page 5 links to 9, 9 to 6, and 6 holds the end mark
// 1.
Image samplePak() {
    Image p = pak();
    addNote(p, 0, {5, 9, 6}, 1, 'A');
    addNote(p, 2, {7}, 2, 'B');
    return p;
}

struct RoundTrip {
    const char* name;
    Image database; // with notes
    Image image;
    const char* databaseName;
    const char* imageName;
    // Half-open byte range of the notes behind the 64-byte header: 15 slots of 256 bytes end at
    // 3904, 16 slots at 4160, which is where the image starts.
    std::size_t notesBegin, notesEnd;
};

TEST(Convert, RoundTripsBothPlatformsThroughTheTool) {
    const RoundTrip cases[] = {
        {"ps", gmeFile(sampleCard(), {{1, "Boss beaten"}}), sampleCard(), "a.GME", "a.mcr", 64,
         3904},
        {"n64", n64File(samplePak(), {{0, "Day 3"}}), samplePak(), "a.N64", "a.mpk", 64, 4160},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.file(c.databaseName), c.database);
        ToolRun toImage =
            runTool({"convert", dir.file(c.databaseName).string(), dir.file(c.imageName).string()});
        ASSERT_EQ(toImage.status, 0) << toImage.err;
        // A raw image has no room for notes, so their loss must be reported although the run
        // succeeds.
        EXPECT_NE(toImage.err.find("notes"), std::string::npos) << toImage.err;
        EXPECT_EQ(readFile(dir.file(c.imageName)), c.image);

        ToolRun back =
            runTool({"convert", dir.file(c.imageName).string(), dir.file("back.db").string()});
        EXPECT_EQ(back.status, 1); // .db names no kind of file
        ToolRun toDatabase = runTool({"convert", dir.file(c.imageName).string(),
                                      dir.file(std::string("b") + c.databaseName).string()});
        ASSERT_EQ(toDatabase.status, 0) << toDatabase.err;
        Image expected = c.database;
        // The notes were dropped on the way to the raw image, so the rebuilt database has zeros
        // there. Its header and image must still match byte for byte.
        std::fill(expected.begin() + std::ptrdiff_t(c.notesBegin),
                  expected.begin() + std::ptrdiff_t(c.notesEnd), 0);
        EXPECT_EQ(readFile(dir.file(std::string("b") + c.databaseName)), expected);
    }
}

TEST(Convert, PicksTheAskedPakOfFourAndWritesFourPaks) {
    TempDir dir;
    Image four;
    // The slot number seeds the page data and the last name byte, so the four paks differ and
    // picking a wrong one fails the comparison.
    for (int slot = 1; slot <= 4; ++slot) {
        Image p = pak();
        addNote(p, 0, {5}, Byte(slot));
        four.insert(four.end(), p.begin(), p.end());
    }
    writeFile(dir.file("four.mpk"), four);
    ToolRun run = runTool(
        {"--pak", "3", "convert", dir.file("four.mpk").string(), dir.file("third.N64").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The option counts paks from 1, so pak 3 starts at 2 * 32768 = 65536.
    Image third = slice(four, 2 * 32768, 32768);
    EXPECT_EQ(slice(readFile(dir.file("third.N64")), kN64Image, 32768), third);

    // The same pak written back as four paks, in slot 2: the others are new empty paks.
    run = runTool({"--pak=2", "--four-paks", "convert", dir.file("third.N64").string(),
                   dir.file("out.pak").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    Image out = readFile(dir.file("out.pak"));
    ASSERT_EQ(out.size(), 131072u);
    EXPECT_EQ(slice(out, 32768, 32768), third);
    for (int slot : {0, 2, 3}) {
        Image empty = slice(out, std::size_t(slot) * 32768, 32768);
        // The end of the ID block at byte 32: A = 0x0001 + 0x0100 = 0x0101 and B = 0xFFF2 - 0x0101
        // = 0xFEF1.
        EXPECT_EQ(slice(empty, 56, 8), (Image{0, 1, 1, 0, 1, 1, 0xFE, 0xF1}));
        // Byte 1 is the low byte of the sum from byte 10 on: 123 free pages (5 to 127) at 3 each
        // make 369 = 0x171, hence 0x71. The last pair is the entry of page 5.
        EXPECT_EQ(slice(empty, 256, 12),
                  (Image{0x00, 0x71, 0x00, 0x13, 0x80, 0x3F, 0x75, 0x40, 0x00, 0x00, 0x00, 0x03}));
        EXPECT_EQ(slice(empty, 512, 256), slice(empty, 256, 256));
    }
}

TEST(Convert, ReadsThePakOfACombinedSaveAndSkipsThePspHeader) {
    TempDir dir;
    // The filler makes a read at a wrong offset show up; pak 2 belongs at 2048 + 32768 = 34816.
    Image combined(296960, 0x5A);
    Image p = samplePak();
    std::copy(p.begin(), p.end(), combined.begin() + 2048 + 32768);
    writeFile(dir.file("game.srm"), combined);
    ToolRun run = runTool(
        {"--pak", "2", "convert", dir.file("game.srm").string(), dir.file("two.mpk").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("two.mpk")), p);

    Image psp(128, 0);
    psp[1] = 0x50, psp[2] = 0x4D, psp[3] = 0x56, psp[4] = 0x80;
    std::fill(psp.begin() + 8, psp.end(), 0xEE); // the signature we never make
    Image card = sampleCard();
    psp.insert(psp.end(), card.begin(), card.end());
    writeFile(dir.file("card.vmp"), psp);
    run = runTool({"convert", dir.file("card.vmp").string(), dir.file("card.gme").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("card.gme")), gmeFile(card));
    // Read only: never written.
    run = runTool({"convert", dir.file("card.gme").string(), dir.file("x.vmp").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.vmp")));
}

TEST(Convert, RefusesWhatItCannotTellAndNeverOverwritesUnasked) {
    TempDir dir;
    // A card and four paks are both 131072 bytes long, so the size cannot settle the kind, and the
    // first byte is not the 'M' of a card.
    Image neither(131072, 0);
    neither[0] = 'X';
    writeFile(dir.file("odd.srm"), neither);
    ToolRun run = runTool({"convert", dir.file("odd.srm").string(), dir.file("o.gme").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("neither a PlayStation card nor four paks"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.gme")));

    writeFile(dir.file("card.mcd"), sampleCard());
    run = runTool({"convert", dir.file("card.mcd").string(), dir.file("card.mpk").string()});
    EXPECT_EQ(run.status, 1); // a PlayStation card is no pak
    EXPECT_NE(run.err.find("PlayStation"), std::string::npos) << run.err;

    writeFile(dir.file("old.gme"), Image{1, 2, 3});
    run = runTool({"convert", dir.file("card.mcd").string(), dir.file("old.gme").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--yes"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir.file("old.gme")), (Image{1, 2, 3}));
    run =
        runTool({"--yes", "convert", dir.file("card.mcd").string(), dir.file("old.gme").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("old.gme")), gmeFile(sampleCard()));
}

TEST(Convert, FileListWarnsOfARawImageUnderADatabaseName) {
    TempDir dir;
    writeFile(dir.file("raw.gme"), sampleCard());
    ToolRun run = runTool({"file-list", dir.file("raw.gme").string()});
    EXPECT_NE(run.err.find("raw PlayStation card image"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("convert"), std::string::npos) << run.err;

    writeFile(dir.file("good.gme"), gmeFile(sampleCard()));
    run = runTool({"file-list", dir.file("good.gme").string()});
    // Same extension as above but silent, so the warning depends on the content.
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace ombrel::test
