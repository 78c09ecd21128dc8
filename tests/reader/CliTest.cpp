#include "app/cli/Cli.h"
#include "PtyFixture.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CommandTable.h"
#include "app/cli/TerminalUser.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include <fstream>
#include <set>
#include <sstream>

namespace ombrel::test {
namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun runTool(const std::vector<std::string>& args, const MemorySettings& settings) {
    std::ostringstream out, err;
    CliRun run;
    run.status = cli::runCli(args, cli::CliTerminal{out, err}, settings);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(Cli, VirtualDetectShowsPortModeAndFirmware) {
    CliRun run = runTool({"--virtual", "detect"}, MemorySettings{});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("port: /dev/", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\nmode: PlayStation\nfirmware: 1.10\n"), std::string::npos) << run.out;
}

TEST(Cli, StatusOfAServedReaderOnAGivenPort) {
    ServedReader served;
    MemorySettings settings;
    settings.setStringList(settings::kPorts, {"/nonexistent/from-settings"});
    CliRun run = runTool({"--port", served.path(), "status"}, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "status: 0x23 Vellox found with memory card inserted\n");
    // The tool switched the reader on, and off again when it was done.
    EXPECT_EQ(served.device.counters().lastOnOffArgument, 0);
}

TEST(Cli, PortsFromTheSettingsWhenNoneAreGiven) {
    ServedReader served(vreader::ReaderKind::N64);
    MemorySettings settings;
    settings.setStringList(settings::kPorts, {"/nonexistent/ombrel-tty", served.path()});
    CliRun run = runTool({"--verbose", "detect"}, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: N64\n"), std::string::npos) << run.out;
    // --verbose lists every port tried, also when the reader is found.
    EXPECT_NE(run.err.find("COM1 /nonexistent/ombrel-tty: cannot be opened: "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("COM2 " + served.path() + ": the reader answered."), std::string::npos)
        << run.err;
}

TEST(Cli, VirtualReaderServesTheKindOfTheImage) {
    TempDir dir;
    const std::string pak = dir.file("pak.mpk").string();
    {
        const std::vector<Byte> bytes = vreader::demoN64Pak();
        std::ofstream(pak, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CliRun run = runTool({"--virtual=" + pak, "detect"}, MemorySettings{});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: N64\n"), std::string::npos) << run.out;

    CliRun missing =
        runTool({"--virtual=" + dir.file("none.mcd").string(), "detect"}, MemorySettings{});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
}

TEST(Cli, NoReaderFailsWithTheProgramsMessage) {
    CliRun run = runTool({"--port", "/nonexistent/ombrel-tty", "status"}, MemorySettings{});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "status: 0xFF Vellox not found\n");
    EXPECT_NE(run.err.find(str::text(str::kReaderNotFound)), std::string::npos) << run.err;
    // Under the message, what the port met, as the system says it.
    EXPECT_NE(run.err.find("\nCOM1 /nonexistent/ombrel-tty: no such device"), std::string::npos)
        << run.err;
}

TEST(Cli, UsageErrors) {
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"frobnicate"},
                                                                  {"--bogus", "detect"},
                                                                  {"detect", "extra"},
                                                                  {"--port"},
                                                                  {"--virtual=", "detect"}}) {
        CliRun run = runTool(args, MemorySettings{});
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(run.err.find("usage: ombrel-cli"), std::string::npos);
        EXPECT_TRUE(run.out.empty());
    }
    CliRun help = runTool({"--help"}, MemorySettings{});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  detect"), std::string::npos);
    EXPECT_NE(help.out.find("  status"), std::string::npos);
    // Every summary starts in the same column, also after a long command head.
    for (const cli::CliCommand& command : cli::commands()) {
        const std::size_t at = help.out.find(command.summary);
        ASSERT_NE(at, std::string::npos) << command.name;
        EXPECT_EQ(at - (help.out.rfind('\n', at) + 1), 21u) << command.name;
        // Its arguments follow its name after a space, optional ones too ("undo [ID]").
        if (*command.argumentNames) {
            EXPECT_NE(help.out.find("  " + std::string(command.name) + " " + command.argumentNames),
                      std::string::npos)
                << command.name;
        }
    }
}

// The man page keeps up with the command table that --help prints.
TEST(Cli, ManPageDescribesEveryCommand) {
    std::ifstream page(OMBREL_MAN_PAGE);
    ASSERT_TRUE(page) << OMBREL_MAN_PAGE;
    std::set<std::string> described;
    for (std::string line; std::getline(page, line);) {
        std::erase(line, '\\');
        std::istringstream words(line);
        std::string macro, name;
        if (words >> macro >> name && (macro == ".B" || macro == ".BI"))
            described.insert(name);
    }
    for (const cli::CliCommand& command : cli::commands())
        EXPECT_TRUE(described.count(command.name)) << command.name;
}

TEST(CliOptions, PortsAndImageGivenApartOrJoinedWithEquals) {
    cli::CliOptions options;
    ASSERT_EQ(cli::parseOptions({"--port", "/dev/a", "--port=/dev/b", "--virtual=card.mcd", "-y",
                                 "list", "--", "-extra"},
                                options),
              std::nullopt);
    EXPECT_EQ(options.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
    EXPECT_TRUE(options.virtualReader);
    EXPECT_EQ(options.virtualImage, "card.mcd");
    EXPECT_TRUE(options.assumeYes);
    EXPECT_EQ(options.command, "list");
    EXPECT_EQ(options.arguments, std::vector<std::string>{"-extra"});
}

struct QuestionCase {
    const char* name;
    bool assumeYes;
    const char* typed; // nullptr: no terminal
    Buttons buttons;
    Answer expected;
};
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(TerminalQuestions, AnswerFollowsYesTerminalOrTheNegativeButton) {
    const QuestionCase c = GetParam();
    std::ostringstream err;
    std::istringstream typed(c.typed ? c.typed : "");
    cli::TerminalUser user(err, cli::TerminalUserSetup{c.typed ? &typed : nullptr, c.assumeYes});
    const Message question{"Ombrel", "Format the card?\nReally?", c.buttons, MessageIcon::Question};
    EXPECT_EQ(user.showMessage(question), c.expected);
    EXPECT_EQ(err.str().rfind("Format the card?\nReally?\n", 0), 0u) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalQuestions,
    ::testing::Values(
        QuestionCase{"YesFlag", true, nullptr, Buttons::OkCancel, Answer::Ok},
        QuestionCase{"YesFlagYesNo", true, nullptr, Buttons::YesNo, Answer::Yes},
        QuestionCase{"ScriptOkCancel", false, nullptr, Buttons::OkCancel, Answer::Cancel},
        QuestionCase{"ScriptYesNo", false, nullptr, Buttons::YesNo, Answer::No},
        QuestionCase{"ScriptRetry", false, nullptr, Buttons::RetryCancel, Answer::Cancel},
        QuestionCase{"TypedYes", false, "y\n", Buttons::YesNo, Answer::Yes},
        QuestionCase{"TypedAfterNonsense", false, "maybe\nRetry\n", Buttons::RetryCancel,
                     Answer::Retry},
        QuestionCase{"EndOfInput", false, "", Buttons::YesNoCancel, Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ombrel::test
