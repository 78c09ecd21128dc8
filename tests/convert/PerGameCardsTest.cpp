// Cards split into per-game cards for emulators and card devices, and cards merged into one.
#include "ConvertFixture.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace ombrel::test {
namespace {

using namespace conv;

// Renames the save whose first block is given. The 20-byte field is cleared first so that a
// shorter name leaves no tail of the old one, and the frame is sealed last because its checksum
// covers the name. The name may have at most 20 characters; one of exactly 20 fills the field with
// no terminator.
void nameSave(Image& card, int block, const char* name) {
    Byte* frame = psFrame(card, block);
    std::memset(frame + 10, 0, 20);
    std::memcpy(frame + 10, name, std::strlen(name));
    sealPsFrame(frame);
}

// Two saves of one game (blocks 2 and 5 -> 6), one of another game, one whose name holds no
// product code.
Image threeGames() {
    Image card = psCard();
    addPsSave(card, {2}, 11);
    nameSave(card, 2, "BASLUS-00594GAME1");
    addPsSave(card, {5, 6}, 12);
    // Written without the hyphen, this is still product code SLUS-00594, so the save must end up
    // on the same card as the one at block 2.
    nameSave(card, 5, "BASLUS00594GAME2");
    addPsSave(card, {7}, 13);
    nameSave(card, 7, "BESCES-01234");
    addPsSave(card, {9}, 14);
    // With no product code to go by, the split has to name the card after the directory name
    // itself.
    nameSave(card, 9, "MYSAVE");
    return card;
}

// The saves of a card by directory name: their blocks' bytes in chain order.
std::map<std::string, Image> savesOf(const Image& card) {
    std::map<std::string, Image> saves;
    // Block 0 holds the directory, whose frame b, at byte 128 * b, describes block b.
    for (int b = 1; b <= 15; ++b) {
        // 0x51 marks the first block of a save. Continuation blocks are reached through the links
        // below, and free blocks are passed over.
        if (card[128 * std::size_t(b)] != 0x51)
            continue;
        const char* field = reinterpret_cast<const char*>(&card[128 * std::size_t(b) + 10]);
        // A name that fills all 20 bytes has no terminator, hence the bounded length.
        const std::string name(field, strnlen(field, 20));
        Image& bytes = saves[name];
        // The chain must end with a link of 0xFF, as that is the sole way out of this loop.
        for (int block = b;;) {
            const Image data = slice(card, 8192 * std::size_t(block), 8192);
            bytes.insert(bytes.end(), data.begin(), data.end());
            const Byte link = card[128 * std::size_t(block) + 8];
            if (link == 0xFF)
                break;
            // A link holds the number of the next block less one: for the save at 5 -> 6, frame 5
            // holds 5 and the next block read is 6.
            block = link + 1;
        }
    }
    return saves;
}

TEST(PerGameCards, EachLayoutNamesTheCardsAndMergingThemGivesTheSavesBack) {
    struct Case {
        const char* layout;
        // Relative to the output folder. The first path must be the card of SLUS-00594, since the
        // check for two saves below looks at that one.
        std::vector<std::string> paths;
    } cases[] = {
        {"raw", {"SLUS-00594.mcd", "SCES-01234.mcd", "MYSAVE.mcd"}},
        {"duckstation", {"SLUS-00594_1.mcd", "SCES-01234_1.mcd", "MYSAVE_1.mcd"}},
        {"memcardpro",
         {"SLUS-00594/SLUS-00594-1.mcd", "SCES-01234/SCES-01234-1.mcd", "MYSAVE/MYSAVE-1.mcd"}},
        {"beetle", {"SLUS-00594.srm", "SCES-01234.srm", "MYSAVE.srm"}},
        {"mister", {"SLUS-00594.sav", "SCES-01234.sav", "MYSAVE.sav"}},
    };
    TempDir dir;
    const Image card = threeGames();
    writeFile(dir.file("card.mcd"), card);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Each layout gets a folder and a merged file of its own, so no run meets files of an
        // earlier one and has to ask about replacing them.
        const std::filesystem::path out = dir.file(c.layout);
        const ToolRun run =
            runTool({"--layout", c.layout, "split", dir.file("card.mcd").string(), out.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        // args[1] is the file to merge into, read back below; the split cards are appended after
        // it.
        std::vector<std::string> args = {"merge",
                                         dir.file(std::string(c.layout) + ".gme").string()};
        for (const std::string& path : c.paths) {
            ASSERT_TRUE(std::filesystem::is_regular_file(out / path)) << path;
            // A full card is 16 blocks of 8192 bytes, 131072 in all.
            EXPECT_EQ(std::filesystem::file_size(out / path), 131072u);
            args.push_back((out / path).string());
        }
        // The game's two saves share its card; each card is formatted and holds its own saves.
        const Image game = readFile(out / c.paths[0]);
        EXPECT_EQ(game[0], 'M');
        EXPECT_EQ(savesOf(game).size(), 2u);
        const ToolRun merged = runTool(args);
        ASSERT_EQ(merged.status, 0) << merged.err;
        // The database header of kGmeImage bytes is skipped to reach the card. Saves are compared
        // by name and content, so the merge is free to put them on other blocks than the original
        // card did.
        EXPECT_EQ(savesOf(slice(readFile(args[1]), kGmeImage, 131072)), savesOf(card));
        EXPECT_EQ(runTool({"file-check", args[1]}).status, 0);
    }
}

TEST(PerGameCards, AnN64PakSplitsByGameCodeAndComesBackWithItsNotes) {
    TempDir dir;
    Image p = pak();
    addNote(p, 0, {5, 6}, 1);
    addNote(p, 1, {7}, 2);
    // Entry 1 sits 32 bytes into page 3 and begins with the game code. Entries 0 and 2 keep NTWE,
    // so the pak holds two games in three notes.
    std::memcpy(pakPage(p, 3) + 32, "NOTH", 4); // another game
    // The chain runs downwards, from page 9 to page 8, so page order and chain order differ.
    addNote(p, 2, {9, 8}, 3);
    writeFile(dir.file("pak.n64"), n64File(p, {{0, "first"}, {1, "second"}, {2, "third"}}));

    ToolRun run = runTool(
        {"--layout", "mister", "split", dir.file("pak.n64").string(), dir.file("paks").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("paks") / "NTWE_1.cpk"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("paks") / "NOTH_1.cpk"));
    // A destination without a convention for paks gets raw paks.
    run = runTool(
        {"--layout", "duckstation", "split", dir.file("pak.n64").string(), dir.file("x").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // A raw pak has 128 pages of 256 bytes, 32768 in all.
    EXPECT_EQ(readFile(dir.file("x") / "NTWE.mpk").size(), 32768u);

    // Merging the file with a pak of the split: the game is there already.
    run = runTool({"merge", dir.file("m.n64").string(), dir.file("pak.n64").string(),
                   (dir.file("paks") / "NOTH_1.cpk").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::text(str::kSameGameTwice)), std::string::npos) << run.err;
    // The next merge writes to this same path without --yes, so it also relies on the refused one
    // having left no file here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.n64")));
    // Merging a database file keeps its notes with their saves.
    run = runTool({"merge", dir.file("m.n64").string(), dir.file("pak.n64").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Image merged = readFile(dir.file("m.n64"));
    // Comments in the header are 256 bytes each from byte 64 on, so index 1 starts at byte 320.
    // The string is read up to its terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&merged[64 + 256])), "second");
    // Merging a single pak leaves this one-page save on the page where it was, page 7.
    EXPECT_EQ(slice(merged, kN64Image + 7 * 256, 256), slice(p, 7 * 256, 256));
}

TEST(PerGameCards, AMergeThatDoesNotFitWritesNothingAndSaysWhatDoesNot) {
    TempDir dir;
    // Eleven one-block saves leave 15 - 11 = 4 blocks for the second card, which asks for 3 + 2 +
    // 1 = 6.
    Image eleven = psCard();
    for (int b = 1; b <= 11; ++b)
        addPsSave(eleven, {b}, Byte(20 + b));
    Image more = psCard();
    addPsSave(more, {1, 2, 3}, 60);
    nameSave(more, 1, "BASLUS-00001BIG");
    addPsSave(more, {4, 5}, 61);
    nameSave(more, 4, "BASLUS-00002MID");
    addPsSave(more, {6}, 62);
    nameSave(more, 6, "BASLUS-00003ONE");
    writeFile(dir.file("eleven.mcd"), eleven);
    writeFile(dir.file("more.mcd"), more);
    // The destination exists beforehand and has a comment, so the comparison at the end shows that
    // a refused merge leaves an existing file alone.
    writeFile(dir.file("out.gme"), gmeFile(psCard(), {{0, "kept"}}));
    const Image before = readFile(dir.file("out.gme"));

    // With --yes the existing destination raises no question, which leaves the lack of room as the
    // reason for status 1.
    const ToolRun run = runTool({"--yes", "merge", dir.file("out.gme").string(),
                                 dir.file("eleven.mcd").string(), dir.file("more.mcd").string()});
    EXPECT_EQ(run.status, 1);
    // Four blocks are left after the first card: the three-block and the one-block save fit,
    // the two-block save does not.
    EXPECT_NE(run.err.find("they need 2 block(s), and 0 block(s) are left"), std::string::npos)
        << run.err;
    // The save left out is named by its source file, its first block, its directory name and its
    // size.
    EXPECT_NE(run.err.find("more.mcd #4 BASLUS-00002MID (2 block(s))"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("BIG"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ONE"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir.file("out.gme")), before);
}

TEST(PerGameCards, ExistingCardsAreReplacedOnlyWhenTheQuestionIsAnsweredYes) {
    TempDir dir;
    writeFile(dir.file("card.mcd"), threeGames());
    const std::string folder = dir.file("out").string();
    ASSERT_EQ(runTool({"split", dir.file("card.mcd").string(), folder}).status, 0);
    const std::filesystem::path first = dir.file("out") / "SLUS-00594.mcd";
    // Ten bytes stand where a card of 131072 was, so the file size alone tells later whether the
    // card was replaced.
    writeFile(first, Image(10, 1));

    ToolRun run = runTool({"split", dir.file("card.mcd").string(), folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(first.string()), std::string::npos) << run.err;
    EXPECT_EQ(readFile(first).size(), 10u);
    run = runTool({"--yes", "split", dir.file("card.mcd").string(), folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(first).size(), 131072u);
    // A layout name that the tool doesn't know gives status 2, apart from the 1 of an unconfirmed
    // replacement, and it does so without --yes although the cards exist.
    EXPECT_EQ(runTool({"--layout", "vmu", "split", dir.file("card.mcd").string(), folder}).status,
              2);
}

TEST(PerGameCards, TheCardInTheReaderIsReadWholeAndSplit) {
    TempDir dir;
    // The word "card" takes the place of the source path, and --virtual supplies the demo card for
    // it.
    const ToolRun run = runTool(
        {"--virtual", "--layout", "duckstation", "split", "card", dir.file("cards").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The demo card's three saves are three games.
    for (const char* name : {"DEMO-00101_1.mcd", "DEMO-00202_1.mcd", "DEMO-00303_1.mcd"}) {
        const Image card = readFile(dir.file("cards") / name);
        ASSERT_EQ(card.size(), 131072u) << name;
        EXPECT_EQ(savesOf(card).size(), 1u) << name;
    }
}

TEST(PerGameCards, TheSampleCardSplitsAndMergesBackToItsSaves) {
    const std::filesystem::path sample = "/work/shared/samples/ps1-full-card-13-saves.mcd";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no sample images";
    TempDir dir;
    const Image card = readFile(sample);
    ASSERT_EQ(runTool({"split", sample.string(), dir.file("out").string()}).status, 0);
    std::vector<std::string> args = {"merge", dir.file("back.mcd").string()};
    // The directory is walked in no fixed order, so the cards may be merged in a different order
    // each time; savesOf compares by name and is not affected.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
        args.push_back(entry.path().string());
    // Two arguments are there already, the command and the destination; the other thirteen are one
    // card for each save of the sample.
    EXPECT_EQ(args.size(), 2u + 13u);
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The .mcd destination is a raw card with no header to skip, unlike the .gme files above.
    EXPECT_EQ(savesOf(readFile(dir.file("back.mcd"))), savesOf(card));
}

} // namespace
} // namespace ombrel::test
