/*
 * Feeds text lines to runControlLine and checks both the reply and what the line did to the
 * reader. The first test runs its lines in order on one reader, so each builds on the state left
 * by the earlier ones: the dump needs the card inserted before it. The dump is then read back from
 * disk, and also inserted again as a file. The second test covers the page count handed over with
 * an insert that names no file.
 */
#include "vreader/ControlConsole.h"
#include "WireCommands.h"
#include "support/TempDir.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace ombrel::vreader::test {
namespace {

TEST(ControlConsole, LinesChangeTheReader) {
    VirtualReader reader;
    ombrel::test::TempDir dir;
    // The space in the name shows that the rest of the line is taken as one path.
    const std::string dump = dir.file("card dump.mcd").string();
    struct Step {
        std::string line;
        std::string reply;
    };
    const Step steps[] = {
        {"", ""},
        {"insert", "ok"},
        {"status 0x25", "ok"},
        {"status 300", "error: status takes a byte such as 0x22, or auto"},
        {"status auto", "ok"},
        {"baud 38400", "ok"},
        {"baud fast", "error: baud takes a whole number, 0 for no delay"},
        {"dump " + dump, "ok"},
        {"eject", "error: unknown command eject"},
    };
    for (const Step& s : steps)
        EXPECT_EQ(runControlLine(reader, s.line).text, s.reply) << s.line;
    // The refused "baud fast" came after 38400 was set and must not have changed it.
    EXPECT_EQ(reader.baud(), 38400);
    EXPECT_EQ(answerTo(reader, statusCommand())[3], 0x23);

    std::ifstream in(dump, std::ios::binary);
    const std::vector<Byte> dumped{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(dumped, demoMultiPageCard());

    EXPECT_EQ(runControlLine(reader, "remove").text, "ok");
    EXPECT_EQ(runControlLine(reader, "dump " + dump).text, "error: no card in the reader");
    EXPECT_EQ(runControlLine(reader, "insert " + dump).text, "ok");
    EXPECT_TRUE(runControlLine(reader, "quit").quit);
}

TEST(ControlConsole, InsertWithNoFileGivesTheDemoCardWithThePagesAskedFor) {
    VirtualReader reader;
    for (const int pages : {1, 5}) {
        EXPECT_EQ(runControlLine(reader, "insert", pages).text, "ok");
        EXPECT_EQ(reader.pageCount(), pages);
    }
}

} // namespace
} // namespace ombrel::vreader::test
