// ombrel-cli page: the move sent to the reader, the multi-page flag from the settings, and the
// listing of the page the card moved to.
#include "app/cli/Cli.h"
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "app/cli/TerminalUser.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "vreader/VirtualReader.h"
#include <gtest/gtest.h>
#include <sstream>

namespace ombrel::test {
namespace {

// The index is the page number, counted from 0 as in the device's currentPage().
const char* const kPageTitles[] = {"ALPHA", "BRAVO", "CHARLIE"};

// Three pages, each with one save in block 1 titled after its page.
std::vector<Byte> threePageCard() {
    // The pages are whole card images laid end to end, so page 2 starts after two full cards.
    std::vector<Byte> card;
    for (const char* title : kPageTitles) {
        PsCard page;
        page.addSave({1}, sjis(title));
        card.insert(card.end(), page.bytes.begin(), page.bytes.end());
    }
    return card;
}

// The listing of a page of threePageCard().
std::string pageListing(int page) {
    // One title and 14 Null lines make up the 15 blocks of a page. There are no note lines, unlike
    // in a file's listing.
    std::string text = "Memory Card\n  " + std::string(kPageTitles[page]) + "\n";
    for (int i = 0; i < 14; ++i)
        text += "  Null\n";
    return text;
}

// The tool's commands run one after another on one session, so that the card stays on the
// page the last command left it on, as a reader does between two runs of the tool.
class CliPageTest : public ::testing::Test {
protected:
    // The image has to be on disk before the session connects to it. The counters are cleared
    // last, so that the tests count only what their own commands send.
    void SetUp() override {
        writeFile(m_image, threePageCard());
        ASSERT_EQ(cli::parseOptions({"--virtual=" + m_image.string()}, m_options), std::nullopt);
        m_session = std::make_unique<cli::CliSession>(m_options, out, err, m_user, settings);
        ASSERT_TRUE(m_session->connect());
        device().resetCounters();
    }
    // Empties both streams first, so that they hold the output of this command alone. The command
    // is taken from the table and run on the open session, which skips the parsing of options; the
    // tests that need that parsing use runTool.
    int run(const std::vector<std::string>& arguments) {
        out.str({});
        err.str({});
        return cli::findCommand("page")->run(*m_session, arguments);
    }
    // Valid only once SetUp has connected the session, which owns the virtual reader.
    vreader::VirtualReader& device() { return *m_session->virtualReader(); }

    MemorySettings settings;
    std::ostringstream out, err;

private:
    TempDir m_dir;
    // Must stay below m_dir, whose folder it is built from: members are initialised in the order
    // they are declared. For the same reason m_user comes after err, and m_session, declared last,
    // is destroyed first.
    std::filesystem::path m_image = m_dir.file("pages.mcd");
    cli::CliOptions m_options;
    cli::TerminalUser m_user{err, cli::TerminalUserSetup{}};
    std::unique_ptr<cli::CliSession> m_session;
};

// The cases form one chain, each starting on the page the one before it reached: 0, 1, 2, 1, 0, 2,
// 0, 2, 1, 0, 2. In the mode byte 0x01 is set for any DatelFlag but zero (7 gives 0x41, not 0x47),
// 0x40 means backward and 0x80 means all the way, so a fast-backward with the flag is 0xC1. The
// count is the distance without its sign, and 0 for the fast moves. A jump of 64 stops at the last
// page, 2.
TEST_F(CliPageTest, EachMoveSendsItsModeByteAndCountThenListsTheNewPage) {
    struct Case {
        std::vector<std::string> arguments;
        int datelFlag;
        int modeByte;
        int count;
        int pageAfter;
    };
    const Case cases[] = {
        {{"next"}, 0, 0x00, 1, 1},          {{"next"}, 1, 0x01, 1, 2},
        {{"previous"}, 0, 0x40, 1, 1},      {{"jump", "-1"}, 1, 0x41, 1, 0},
        {{"jump", "2"}, 0, 0x00, 2, 2},     {{"fast-backward"}, 1, 0xC1, 0, 0},
        {{"fast-forward"}, 0, 0x80, 0, 2},  {{"previous"}, 7, 0x41, 1, 1},
        {{"fast-backward"}, 0, 0xC0, 0, 0}, {{"jump", "64"}, 1, 0x01, 64, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments[0] << " DatelFlag " << c.datelFlag);
        settings.setInt("DatelFlag", c.datelFlag);
        EXPECT_EQ(run(c.arguments), 0) << err.str();
        EXPECT_EQ(device().counters().lastChangePageMode, c.modeByte);
        EXPECT_EQ(device().counters().lastChangePageCount, c.count);
        EXPECT_EQ(device().currentPage(), c.pageAfter);
        EXPECT_EQ(out.str(), pageListing(c.pageAfter));
        EXPECT_EQ(err.str(), "");
    }
}

// A refused move is tried five times in all before the command gives up. It must then print no
// listing, since that would show a page as if the move had worked.
TEST_F(CliPageTest, AMoveTheReaderDoesNotConfirmFailsWithTheProgramsMessageAndNoListing) {
    vreader::Faults refusing;
    refusing.changePageFails = true;
    device().setFaults(refusing);
    EXPECT_EQ(run({"next"}), 1);
    EXPECT_EQ(device().counters().changePages, 5); // every attempt
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), std::string(str::text(str::kChangePageFailed)) + "\n");
}

// The card is looked for before the move, so a missing card gives the status text and not the
// message of a failed page change.
TEST_F(CliPageTest, WithoutACardNothingIsSent) {
    device().remove();
    EXPECT_EQ(run({"next"}), 1);
    EXPECT_EQ(device().counters().changePages, 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), std::string(str::text(str::kStatusCardNotInserted)) + "\n");
}

TEST(CliPage, AnN64PakHasNoPages) {
    TempDir dir;
    const std::filesystem::path pak = dir.file("pak.mpk");
    writeFile(pak, vreader::demoN64Pak());
    ToolRun run = runTool({"--virtual=" + pak.string(), "page", "next"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ombrel-cli: page: an N64 pak has no pages to change\n");
}

// Each runTool call begins on page 0 again, so a jump of 2 lists the last page. The value -2 looks
// like an option but must be taken as a count, also when the end-of-options mark stands before it
// or before the command itself.
TEST(CliPage, ANegativeCountIsACountWithOrWithoutTheEndOfOptions) {
    TempDir dir;
    const std::filesystem::path image = dir.file("pages.mcd");
    writeFile(image, threePageCard());
    const std::string virtualImage = "--virtual=" + image.string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{virtualImage, "page", "jump", "2"},
          {virtualImage, "page", "jump", "--", "2"}}) {
        ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, pageListing(2));
    }
    // A backward jump from the first page stays there.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{virtualImage, "page", "jump", "-2"},
          {virtualImage, "page", "jump", "--", "-2"},
          {virtualImage, "--", "page", "jump", "-64"}}) {
        ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, pageListing(0));
    }
}

// Status 2 sets a usage error apart from a command that ran and failed, which gives 1. Counts run
// from 1 to 64 in either direction, so 0, 65 and -65 are just outside; -0 and +3 are refused for
// their form, and a surplus argument is not ignored.
TEST(CliPage, ABadMoveOrCountIsAUsageError) {
    for (const std::vector<std::string>& moves : {std::vector<std::string>{},
                                                  {"sideways"},
                                                  {"jump"},
                                                  {"jump", "0"},
                                                  {"jump", "65"},
                                                  {"jump", "-65"},
                                                  {"jump", "-0"},
                                                  {"jump", "+3"},
                                                  {"jump", "x"},
                                                  {"jump", "--3"},
                                                  {"jump", "3", "4"},
                                                  {"next", "2"}}) {
        std::vector<std::string> args = {"--virtual", "page"};
        args.insert(args.end(), moves.begin(), moves.end());
        ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(moves);
        EXPECT_NE(run.err.find("usage: ombrel-cli"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace ombrel::test
