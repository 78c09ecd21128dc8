// ombrel-cli --yes with a card pulled or changed mid-operation: the wait for the card is
// bounded by --wait, paced like the window's poll, and told in a few lines.
#include "WholeCardFixture.h"
#include "app/cli/Cli.h"
#include "app/cli/TerminalUser.h"
#include "ops/Backup.h"
#include "ops/Restore.h"
#include "platform/SettingsStore.h"
#include "reader/Protocol.h"
#include "res/ToolTexts.h"
#include "support/TestFiles.h"
#include "vreader/VirtualReader.h"
#include "vreader/VirtualClock.h"
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ombrel::test {
namespace {

struct CliRun {
    int status = 0;
    std::string err;
};

CliRun runTool(const std::vector<std::string>& args, const cli::VirtualReaderHook& hook) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, cli::CliTerminal{out, err}, MemorySettings{}, hook);
    return {status, err.str()};
}

int count(const std::string& text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Pulls the card after `frames` frames; it comes back (the same card, or `other`) after
// `commands` further commands, or never when commands is 0. The frame read that finds the card
// gone makes ten attempts: a card back within them is never missed.
cli::VirtualReaderHook pullCard(int frames, int commands, std::vector<Byte> other = {}) {
    return [=](vreader::VirtualReader& device, vreader::VirtualClock&) {
        vreader::Faults faults;
        faults.pullCardAfterFrames = frames;
        faults.reinsertAfterCommands = commands;
        faults.reinsertSameCard = commands > 0 && other.empty();
        faults.reinsertImage = other;
        device.setFaults(faults);
    };
}

std::string text(int id) {
    return std::string(str::text(id));
}

TEST(CliWait, APulledCardPutBackWithinTheWaitGivesTheWholeBackup) {
    TempDir dir;
    const std::string target = dir.file("card.GME").string();
    // The ten attempts of the read, then a dozen status commands at the poll's pace: about three
    // seconds out of the reader.
    const CliRun run = runTool({"--virtual", "--yes", "backup", target}, pullCard(300, 22));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Byte> file = readFile(target);
    ASSERT_EQ(file.size(), 134976u);
    const std::vector<Byte> card = vreader::demoPlayStationCard();
    EXPECT_TRUE(std::equal(card.begin(), card.end(), file.begin() + 3904));
    EXPECT_EQ(count(run.err, text(str::kNoCardSonyRetry)), 1) << run.err;
    EXPECT_EQ(count(run.err, str::format(str::kWaitCardOut, "30")), 1) << run.err;
    EXPECT_EQ(count(run.err, text(str::kWaitCardBack)), 1) << run.err;
}

TEST(CliWait, ACardThatStaysOutOrAnotherCardCancelsAfterTheWait) {
    struct Case {
        const char* name;
        cli::VirtualReaderHook hook;
        std::vector<std::string> told; // in this order
    } cases[] = {
        {"never back",
         pullCard(300, 0),
         {text(str::kNoCardSonyRetry), str::format(str::kWaitCardOut, "2"),
          str::format(str::kWaitTimedOut, "2"), "> Cancel"}},
        {"another card",
         pullCard(300, 4, patternCard()),
         {text(str::kNoCardSonyRetry), text(str::kInsertSameCard), text(str::kWaitOtherCard),
          str::format(str::kWaitTimedOut, "2"), "> Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string target = dir.file("card.GME").string();
        const std::vector<Byte> old{1, 2, 3};
        std::ofstream(target, std::ios::binary).write("\1\2\3", 3);
        const CliRun run = runTool({"--virtual", "--yes", "--wait", "2", "backup", target}, c.hook);
        EXPECT_EQ(run.status, 1);
        std::size_t at = 0;
        for (const std::string& line : c.told) {
            at = run.err.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << "\n" << run.err;
        }
        EXPECT_EQ(count(run.err, text(str::kInsertSameCard)), c.told.size() == 5 ? 1 : 0);
        EXPECT_EQ(readFile(target), old);
    }
}

TEST(CliWait, WaitZeroGivesUpAtTheFirstQuestion) {
    TempDir dir;
    const CliRun run = runTool({"--virtual", "--yes", "--wait=0", "backup", dir.file("c").string()},
                               pullCard(300, 0));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::format(str::kWaitTimedOut, "0")), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(text(str::kWaitCardBack)), std::string::npos) << run.err;
}

TEST(CliWait, ABadWaitIsAUsageError) {
    for (const char* bad : {"-1", "x", "", "100000"})
        EXPECT_EQ(runTool({"--wait", bad, "status"}, {}).status, 2) << bad;
}

// The terminal user on the tests' reader: while the card is out it asks the status no faster
// than the window's poll, and gives up once the wait is spent.
class TerminalWaitTest : public WholeCardTest {};

TEST_F(TerminalWaitTest, StatusIsAskedAtThePollsPaceUntilTheWaitIsSpent) {
    start();
    std::ostringstream err;
    cli::TerminalUser terminal(err,
                               cli::TerminalUserSetup{nullptr, true, false, false, 3, "backup"});
    terminal.watchReader(*reader, clock);
    vreader::Faults faults;
    faults.pullCardAfterFrames = 10;
    device().setFaults(faults);
    const auto begin = clock.now();
    ops::BackupOutcome outcome;
    ops::runOperation(*reader, terminal, [&](ops::OperationContext& context) {
        outcome = ops::RunBackup(context, files, {dir.file("c").string(), false});
    });
    EXPECT_EQ(outcome.result, ops::BackupResult::Cancelled);
    const double seconds = std::chrono::duration<double>(clock.now() - begin).count();
    EXPECT_GE(seconds, 3.0);
    EXPECT_LT(seconds, 5.0);
    const vreader::Counters counters = device().counters();
    EXPECT_LE(counters.statusQueries, 5 * seconds) << counters.statusQueries;
    EXPECT_GE(counters.statusQueries, 3 * 4 - 1);
    // The frames before the pull and the ten attempts of the read that found the card gone; no
    // frame is read again while no card is there.
    EXPECT_LE(counters.frameReads, 10 + 10);
}

TEST_F(TerminalWaitTest, AStopByTheReadersFailureAnswersIsToldOnStandardError) {
    start();
    const std::string source = dir.file("card.GME").string();
    {
        auto c = context();
        ASSERT_EQ(ops::RunBackup(c, files, {source, false}).result, ops::BackupResult::Completed);
    }
    std::ostringstream err;
    cli::TerminalUser terminal(err,
                               cli::TerminalUserSetup{nullptr, true, false, false, 3, "restore"});
    terminal.watchReader(*reader, clock);
    vreader::Faults faults;
    faults.forcedCode = protocol::kStatusFailure;
    device().setFaults(faults);
    ops::RestoreOutcome outcome;
    ops::runOperation(*reader, terminal, [&](ops::OperationContext& context) {
        outcome = ops::RunRestore(context, files, source);
    });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_NE(err.str().find(str::format(str::kReaderFailureAtFrame, "0")), std::string::npos)
        << err.str();
}

// With standard error on a terminal, progress is one rewritten line with the time left.
TEST(ProgressLine, ShowsTheOperationABarThePercentageAndTheTimeLeft) {
    EXPECT_EQ(cli::ProgressLine::text("backup", 512, 1024, 75),
              "backup [###############---------------]  50%  " +
                  str::format(str::kProgressTimeLeft, "1:15"));
    vreader::VirtualClock clock;
    std::ostringstream err;
    cli::ProgressLine line(err, "restore");
    line.setClock(clock);
    line.show(0, 100);
    clock.advance(std::chrono::seconds(10));
    line.show(25, 100); // 10 s for a quarter: 30 s to go
    line.show(0, 0);
    const std::string shown = err.str();
    EXPECT_NE(shown.find("\rrestore [#######"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" 25%  " + str::format(str::kProgressTimeLeft, "0:30")), std::string::npos)
        << shown;
    EXPECT_EQ(shown.back(), '\n');
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
}

// A card that acknowledges the writes of frame 5 and never keeps them: a format that reads back
// stops there and says so; with --no-verify it ends as if all went well.
TEST(CliWait, NoVerifyLeavesAWriteTheCardDidNotKeepUnnoticed) {
    const cli::VirtualReaderHook dropFrame5 = [](vreader::VirtualReader& device,
                                                 vreader::VirtualClock&) {
        vreader::Faults faults;
        faults.unkeptWriteFrames = {5};
        device.setFaults(faults);
    };
    const CliRun checked = runTool({"--virtual", "--yes", "format"}, dropFrame5);
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.err.find("did not keep what was written to frame 5"), std::string::npos)
        << checked.err;
    const CliRun unchecked = runTool({"--virtual", "--yes", "--no-verify", "format"}, dropFrame5);
    EXPECT_EQ(unchecked.status, 0) << unchecked.err;
}

// A frame whose writes are never answered, on a card that is there: under --yes a format tries it
// again for at most --wait seconds in all, the tries themselves included, and then gives up.
TEST(CliWait, AFormatGivesUpOnAFrameThatNeverAnswersWithinTheWait) {
    for (const bool n64 : {false, true}) {
        SCOPED_TRACE(n64 ? "N64" : "PlayStation");
        const cli::VirtualReaderHook silentFrame = [&](vreader::VirtualReader& device,
                                                       vreader::VirtualClock&) {
            if (n64) {
                device.setKind(vreader::ReaderKind::N64);
                EXPECT_TRUE(device.insert(vreader::demoN64Pak()));
            }
            vreader::Faults faults;
            faults.silentWriteFrames = {7};
            device.setFaults(faults);
        };
        const CliRun run = runTool({"--virtual", "--yes", "--wait", "5", "format"}, silentFrame);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(str::format(str::kWaitTimedOut, "5")), std::string::npos) << run.err;
        // The card is there: not told as a reader that is not found.
        EXPECT_NE(run.err.find(n64 ? "does not answer for page 7" : "does not answer for frame 7"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find(str::text(str::kReaderNotFound)), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace ombrel::test
