#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ombrel::test {
namespace {

bool says(const ToolRun& run, int textId) {
    return run.err.find(str::text(textId)) != std::string::npos;
}

// Bytes of a file from offset, as many as asked.
std::vector<Byte> part(const std::vector<Byte>& bytes, std::size_t at, std::size_t size) {
    return {bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size)};
}

class CliSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        card.addSave({1}, sjis("ONE"));
        card.addSave({2, 5}, sjis("TWO")); // listed second and third
        for (std::size_t i = 2 * 8192 + 128; i < 2 * 8192 + 8192; ++i)
            card.bytes[i] = Byte(i);
        writeFile(dir.file("card.mcd"), card.bytes);
        writeFile(dir.file("empty.gme"), PsCard().gmeFile());
        virtualCard = "--virtual=" + dir.file("card.mcd").string();
    }
    ToolRun tool(std::vector<std::string> args, bool yes = false) {
        args.insert(args.begin(), virtualCard);
        if (yes)
            args.insert(args.begin(), "--yes");
        return runTool(args);
    }

    TempDir dir;
    PsCard card;
    std::string virtualCard;
};

TEST_F(CliSaveTest, CopiesFromTheCardIntoAFileAndBack) {
    const std::string file = dir.file("empty.gme").string();
    ToolRun run = tool({"save-copy", "card", "3", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Byte> gme = readFile(file);
    // The free blocks 1 and 2 of the file, first and last block of the save.
    EXPECT_EQ(gme[21 + 1], 0x51);
    EXPECT_EQ(gme[21 + 2], 0x53);
    EXPECT_EQ(part(gme, 3904 + 8192, 8192), part(card.bytes, 2 * 8192, 8192));
    EXPECT_EQ(part(gme, 3904 + 2 * 8192, 8192), part(card.bytes, 5 * 8192, 8192));

    // Back onto the card it came from: the same game is refused.
    run = tool({"save-copy", file, "1", "card"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(says(run, str::kSameGameTwice)) << run.err;

    // Onto a card without it: into free blocks; over a save too small for it, refused before the
    // overwrite question.
    PsCard other;
    other.addSave({3}, sjis("THREE"));
    writeFile(dir.file("card.mcd"), other.bytes);
    EXPECT_EQ(tool({"save-copy", file, "1", "card"}).status, 0);
    run = tool({"save-copy", file, "1", "card", "1"}, true);
    EXPECT_EQ(run.status, 1); // one block cannot take two
    EXPECT_TRUE(says(run, str::kNotEnoughSpace)) << run.err;
    EXPECT_FALSE(says(run, str::kOverwriteSaveQuestion)) << run.err;
}

// A database file cut short, a FIFO: refused at once by the command that reads it, and nothing
// of it reaches the target.
TEST_F(CliSaveTest, ATruncatedOrSpecialSourceIsRefused) {
    PsCard source;
    source.addSave({1, 2, 3}, sjis("THREE"));
    std::vector<Byte> gme = source.gmeFile();
    gme.resize(3904 + 2 * 8192); // the last two blocks of the save are gone
    writeFile(dir.file("short.gme"), gme);
    ASSERT_EQ(::mkfifo(dir.file("pipe.gme").c_str(), 0600), 0);
    const std::vector<Byte> before = readFile(dir.file("empty.gme"));
    for (const char* name : {"short.gme", "pipe.gme"}) {
        SCOPED_TRACE(name);
        const ToolRun run = tool({"save-copy", dir.file(name).string(), "1",
                                  dir.file("empty.gme").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(dir.file(name).string()), std::string::npos) << run.err;
        EXPECT_EQ(readFile(dir.file("empty.gme")), before);
    }
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"file-list", dir.file("pipe.gme").string()},
          std::vector<std::string>{"file-check", dir.file("pipe.gme").string()}}) {
        SCOPED_TRACE(command[0]);
        const ToolRun run = tool(command);
        EXPECT_EQ(run.status, 1);
        // Told once.
        const std::string told = dir.file("pipe.gme").string() + "\n";
        const std::size_t first = run.err.find(told);
        ASSERT_NE(first, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(told, first + 1), std::string::npos) << run.err;
    }
}

TEST_F(CliSaveTest, DeletesExportsAndImportsOnTheCard) {
    ToolRun run = tool({"save-delete", "card", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(says(run, str::kDeleteOnCardQuestion)) << run.err;
    EXPECT_EQ(tool({"save-delete", "card", "2"}, true).status, 0);
    run = tool({"save-delete", "card", "4"}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(says(run, str::kNullGameSelected)) << run.err;

    const std::string mcs = dir.file("two.mcs").string();
    ASSERT_EQ(tool({"save-export", "card", "2", mcs}).status, 0);
    std::vector<Byte> expected = part(card.bytes, 2 * 128, 128);
    for (int b : {2, 5}) {
        const std::vector<Byte> block = part(card.bytes, std::size_t(b) * 8192, 8192);
        expected.insert(expected.end(), block.begin(), block.end());
    }
    EXPECT_EQ(readFile(mcs), expected);
    run = tool({"save-import", "card", mcs});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(says(run, str::kSameGameTwice)) << run.err;
    writeFile(dir.file("card.mcd"), PsCard().bytes);
    EXPECT_EQ(tool({"save-import", "card", mcs}).status, 0);
}

TEST_F(CliSaveTest, OverwritesAndDeletesInAFile) {
    const std::string file = dir.file("empty.gme").string();
    ASSERT_EQ(tool({"save-copy", "card", "3", file}).status, 0);
    // The one-block save over the two-block one at the file's first position: the second block
    // is freed.
    ToolRun run = tool({"save-copy", "card", "1", file, "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(says(run, str::kOverwriteSaveQuestion)) << run.err;
    run = tool({"save-copy", "card", "1", file, "1"}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Byte> gme = readFile(file);
    EXPECT_EQ(gme[21 + 1], 0x51);
    EXPECT_EQ(gme[21 + 2] & 0xF0, 0xA0);
    EXPECT_EQ(part(gme, 3904 + 8192, 8192), part(card.bytes, 8192, 8192));

    run = tool({"save-delete", file, "1"});
    EXPECT_EQ(run.status, 1); // asked, declined without a terminal
    EXPECT_EQ(readFile(file), gme);
    ASSERT_EQ(tool({"save-delete", file, "1"}, true).status, 0);
    EXPECT_EQ(readFile(file)[3904 + 128], 0xA1);
}

TEST_F(CliSaveTest, ArgumentsAreChecked) {
    EXPECT_EQ(tool({"save-copy", "card", "1"}).status, 2);
    EXPECT_EQ(tool({"save-copy", "card", "1", "card", "1", "1"}).status, 2);
    ToolRun run = tool({"save-copy", "card", "first", "card"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::format(str::kBadPosition, "first")), std::string::npos);
    // ./card names a file, which is not there.
    EXPECT_EQ(tool({"save-copy", "./card", "1", "card"}).status, 1);
}

} // namespace
} // namespace ombrel::test
