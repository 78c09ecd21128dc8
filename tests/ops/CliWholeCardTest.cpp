/*
 * Runs the command line in-process, through cli::runCli, on a virtual reader, and judges it by
 * exit status, standard error and the file a backup leaves. Each run gets its own settings and
 * streams, so nothing one command told is mistaken for the next one's. Faults and another card
 * kind are set up by a hook passed along with the arguments.
 */
#include "app/cli/Cli.h"
#include "platform/SettingsStore.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace ombrel::test {
namespace {

// Standard output is captured and dropped; standard error is handed over only when err is given,
// and replaces what an earlier run left there.
int runTool(const std::vector<std::string>& args, std::string* err = nullptr,
            const cli::VirtualReaderHook& hook = {}) {
    std::ostringstream out, errors;
    const int status = cli::runCli(args, cli::CliTerminal{out, errors}, MemorySettings{}, hook);
    if (err)
        *err = errors.str();
    return status;
}

TEST(CliWholeCard, BackupRestoreAndFormatOnTheVirtualReader) {
    TempDir dir;
    // The typed name ends in .txt, yet the result is looked for as card.GME: the backup settles
    // the extension itself.
    const std::string typed = dir.file("card.txt").string();
    ASSERT_EQ(runTool({"--virtual", "backup", typed}), 0);
    const std::vector<Byte> file = readFile(dir.file("card.GME"));
    // A header of 3904 bytes plus the card's 131072 (1024 frames of 128 bytes) makes 134976.
    ASSERT_EQ(file.size(), 134976u);
    const std::vector<Byte> card = vreader::demoPlayStationCard();
    EXPECT_TRUE(std::equal(card.begin(), card.end(), file.begin() + 3904));

    // Without --yes and without a terminal, every question is answered negatively.
    const std::string backup = dir.file("card.GME").string();
    std::string err;
    EXPECT_EQ(runTool({"--virtual", "restore", backup}, &err), 1);
    EXPECT_NE(err.find(str::text(str::kRestoreQuestionGme)), std::string::npos) << err;
    EXPECT_EQ(runTool({"--virtual", "--yes", "restore", backup}), 0);
    EXPECT_EQ(runTool({"--virtual", "format"}, &err), 1);
    EXPECT_NE(err.find(str::text(str::kReformatQuestion)), std::string::npos) << err;
    EXPECT_EQ(runTool({"--virtual", "--yes", "format"}), 0);
}

// A write the reader keeps answering with "failure" ends the format with exit status 1 and says
// where, rather than waiting for a reader that is there.
TEST(CliWholeCard, AFormatStoppedByFailureAnswersSaysWhere) {
    // The frame number goes into the fault and the same number into the expected text; on N64 it
    // is told as a page.
    struct Case {
        bool n64;
        unsigned frame;
        std::string told;
    } cases[] = {
        {false, 20, str::format(str::kReaderFailureAtFrame, "20")},
        {true, 7, str::format(str::kReaderFailureAtPage, "7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        auto failing = [&c](vreader::VirtualReader& device, vreader::VirtualClock&) {
            if (c.n64) {
                device.setKind(vreader::ReaderKind::N64);
                EXPECT_TRUE(device.insert(vreader::demoN64Pak()));
            }
            vreader::Faults faults;
            faults.failingWriteFrames = {c.frame};
            device.setFaults(faults);
        };
        std::string err;
        EXPECT_EQ(runTool({"--virtual", "--yes", "format"}, &err, failing), 1);
        EXPECT_NE(err.find(c.told), std::string::npos) << err;
        EXPECT_EQ(err.find(str::text(str::kReaderNotFound)), std::string::npos) << err;
    }
}

} // namespace
} // namespace ombrel::test
