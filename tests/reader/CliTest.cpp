/*
 * Runs the command-line tool inside the test process and compares its exit status, standard output
 * and error output with the expected text. runTool() hands the arguments and in-memory settings to
 * cli::runCli() and collects both streams in a CliRun. The readers are either the tool's own
 * virtual one or a ServedReader reached through a device path. In these cases the status is 0 for
 * success, 1 when a reader or an image is not found and 2 for a usage error. Further tests call
 * the option parser and TerminalUser directly, and compare the command table with the help text
 * and the man page.
 */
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
#include <string_view>

namespace ombrel::test {
namespace {

// What one run of the tool left behind. The status starts at -1, which none of the tests expects,
// so a result that was not filled in cannot pass for a real one.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The streams are local to the call, so two runs in one test do not mix their output.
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
    EXPECT_EQ(run.out, "port: /dev/ombrel-virtual\nmode: PlayStation\nfirmware: 1.10\n");
}

TEST(Cli, StatusOfAServedReaderOnAGivenPort) {
    ServedReader served;
    MemorySettings settings;
    // The settings name a port that does not exist. The run can find the reader just because the
    // port from the command line takes precedence over this list.
    settings.setStringList(settings::kPorts, {"/nonexistent/from-settings"});
    CliRun run = runTool({"--port", served.path(), "status"}, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "status: 0x23 Vellox found with memory card inserted\n");
    // The tool switched the reader on, and off again when it was done.
    EXPECT_EQ(served.device.counters().lastOnOffArgument, 0);
}

// The first port of the list is missing and the second is served, so the search has to go on after
// a failure. The COM numbers in the report follow the position in the list: the missing port is
// COM1 and the served one COM2.
TEST(Cli, PortsFromTheSettingsWhenNoneAreGiven) {
    ServedReader served(vreader::ReaderKind::N64);
    MemorySettings settings;
    settings.setStringList(settings::kPorts, {"/nonexistent/ombrel-tty", served.path()});
    CliRun run = runTool({"--verbose", "detect"}, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: N64\n"), std::string::npos) << run.out;
    // --verbose lists every port tried, also when the reader is found.
    EXPECT_EQ(run.err.rfind("ports: /nonexistent/ombrel-tty " + served.path() + "\n", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("COM1 /nonexistent/ombrel-tty: cannot be opened: "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("COM2 " + served.path() + ": the reader answered."), std::string::npos)
        << run.err;
}

TEST(Cli, VirtualReaderServesTheKindOfTheImage) {
    TempDir dir;
    const std::string pak = dir.file("pak.mpk").string();
    {
        // The stream is a temporary that is destroyed at the end of the write statement. The image
        // is therefore flushed and closed before the tool opens it.
        const std::vector<Byte> bytes = vreader::demoN64Pak();
        std::ofstream(pak, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    CliRun run = runTool({"--virtual=" + pak, "detect"}, MemorySettings{});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("mode: N64\n"), std::string::npos) << run.out;

    // A named image that does not exist makes the run fail. The tool does not fall back to the
    // demo card, which would have printed a port and a mode.
    CliRun missing =
        runTool({"--virtual=" + dir.file("none.mcd").string(), "detect"}, MemorySettings{});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
}

TEST(Cli, NoReaderFailsWithTheProgramsMessage) {
    CliRun run = runTool({"--port", "/nonexistent/ombrel-tty", "status"}, MemorySettings{});
    EXPECT_EQ(run.status, 1);
    // The status line goes to standard output even though the run fails, while the message and the
    // port's own error go to the error output. A script can thus read the code 0xFF without
    // parsing the message.
    EXPECT_EQ(run.out, "status: 0xFF Vellox not found\n");
    EXPECT_NE(run.err.find(str::text(str::kReaderNotFound)), std::string::npos) << run.err;
    // Under the message, what the port met, as the system says it.
    EXPECT_NE(run.err.find("\nCOM1 /nonexistent/ombrel-tty: no such device"), std::string::npos)
        << run.err;
}

// The usage text as --help prints it, byte for byte.
constexpr std::string_view kUsage =
    R"(usage: ombrel-cli [--port DEVICE]... [--virtual[=IMAGE]] [--yes] [--wait SECONDS] [--verbose] [--json] [--pak N] [--four-paks] [--layout NAME] [--no-snapshot] [--no-verify] COMMAND [ARGS]

  --port DEVICE      a serial device to search (repeatable; COM1, COM2, ...)
  --virtual[=IMAGE]  use a virtual reader with the three-page demo card or IMAGE
  --yes              answer every question with Yes/OK
  --wait SECONDS     with --yes: how long to wait for a pulled or changed card in one
                     operation, asking its status 4 times a second (default 30);
                     then answer Cancel. 0 cancels at the first question
  --verbose          show the ports tried and the status reports
  --no-verify        restore, format: do not read back what is written (about half
                     the time; a write the card did not keep goes unnoticed)
  --json             list, page, file-list, file-check, history, card-check: print
                     one JSON document
  --pak N            convert, split, merge, restore, file-list: read (or write) pak N
                     of four, 1 to 4 (default 1)
  --four-paks        convert: a .mpk or .pak output holds four paks
  --layout NAME      split: where the per-game cards go, for game ID SLUS-00594:
                     raw SLUS-00594.mcd (the default), duckstation SLUS-00594_1.mcd,
                     memcardpro SLUS-00594/SLUS-00594-1.mcd, beetle SLUS-00594.srm,
                     mister SLUS-00594.sav; an N64 pak: mister NSME_1.cpk, the others
                     NSME.mpk (NSME the notes' game code)
  --no-snapshot      restore, format: keep no copy of the card before writing it (by
                     default the whole card is read and kept first, so that the write
                     can be undone)

commands:
  detect             find the reader; print its port, card mode and firmware
  status             print the reader's status code and its text
  list               print the listing of the inserted card
  page next|previous|fast-forward|fast-backward|jump N
                     move a multi-page card's page (N: -64..64, not 0); list it
  file-list FILE     print the listing of a .GME or .N64 file, or of a card or pak image
  file-new FILE      create an empty .GME or .N64 file (never overwrites)
  backup FILE        copy the whole card into a .GME or .N64 file
  restore FILE       write the card image of a .GME or .N64 file, or a card or pak image,
                     to the card
  format             re-format the card (asks first when it holds a format)
  file-check FILE    list every inconsistency of a .GME or .N64 file
  file-repair FILE   mend what file-check finds, where no guess is needed
  convert IN OUT     convert between database files and card or pak images
  save-export FILE POSITION OUT
                     write a save of a database file (or the card); OUT's extension picks the form:
                     .mcs .ps1, .psx .mcb .mcx .pda, .note, any other raw
  save-import FILE IN
                     place a single save into a database file (or onto the card): .mcs .ps1,
                     .psx .mcb .mcx .pda, .PSV, .note or raw, told by its bytes
  save-copy FROM POSITION TO [POSITION]
                     copy a save between the card and database files, over a save or into free room
  save-delete WHERE POSITION
                     delete a save on the card or in a database file (asks first)
  history [prune | export ID FILE | resume ID]
                     list the changes made (newest first); prune to the size cap; save what a
                     record kept; finish a stopped restore where it stopped (asks first)
  undo [ID]          take back the newest change, or every change back to record ID (asks first)
  redo               make the change the newest undo took back again (asks first)
  card-check         read the whole card and list unreadable frames, directory faults and half capacity
  split FROM FOLDER  one card per game from the card, a database file or an image, into FOLDER as
                     --layout names them (asks before replacing files)
  merge OUT IN...    the saves of cards, images or database files of one card mode into one card
                     image or database file (all or nothing)
)";

// A usage error tells its reason on one line, then the usage text; it prints nothing on standard
// output and exits 2.
TEST(Cli, UsageErrors) {
    // The reason is compared in full, so rewording a message in the parser means changing it here
    // too. The --layout case puts its option after the command, which shows that options are
    // recognised there as well. The --pak case uses 5, the first number above the range.
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"--bogus", "detect"}, "unknown option --bogus"},
        {{"detect", "extra"}, "wrong number of arguments for detect"},
        {{"--port"}, "--port needs a device"},
        {{"--virtual=", "detect"}, "--virtual= needs an image file"},
        {{"--wait", "soon", "detect"}, "--wait needs a number of seconds, 0 to 86400"},
        {{"--pak", "5", "detect"}, "--pak needs a pak number 1 to 4"},
        {{"detect", "--layout"}, "--layout needs a layout name"},
        {{"page", "sideways"},
         "page takes next, previous, fast-forward, fast-backward or jump N (N from -64 to 64, not "
         "0)"},
        {{"merge", "out.GME"}, "merge takes an output and at least one input"},
        {{"history", "forget"}, "history takes nothing, prune, export ID FILE, or resume ID"},
        {{"history", "export", "one", "out.GME"}, "history export: ID is a record number"},
        {{"history", "resume", "0"}, "history resume: ID is a record number"},
        {{"undo", "-1"}, "undo: ID is a record number"},
    };
    for (const auto& c : cases) {
        // The first case has no arguments at all, so args[0] may not be read without this check.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        CliRun run = runTool(c.args, MemorySettings{});
        EXPECT_EQ(run.status, 2);
        // The whole error output is compared, including the blank line between the reason and the
        // usage text. The same kUsage serves for --help below, so both ways of printing it have to
        // agree.
        EXPECT_EQ(run.err, "ombrel-cli: " + c.reason + "\n\n" + std::string(kUsage));
        EXPECT_TRUE(run.out.empty());
    }
    CliRun help = runTool({"--help"}, MemorySettings{});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kUsage);
    EXPECT_NE(help.out.find("  detect"), std::string::npos);
    EXPECT_NE(help.out.find("  status"), std::string::npos);
    // Every summary starts in the same column, also after a long command head.
    for (const cli::CliCommand& command : cli::commands()) {
        const std::string_view summary = str::text(command.summary);
        // Searches for the first line of the summary. For a summary without a line break find()
        // returns npos, and substr() then takes the whole text.
        const std::size_t at = help.out.find(summary.substr(0, summary.find('\n')));
        ASSERT_NE(at, std::string::npos) << command.name;
        // The bracket is the offset at which the line begins, so the difference is the column
        // counted from 0. For "detect" that is 2 blanks, 6 letters and 13 blanks, which makes 21.
        // A command head too long for this has its summary on the next line, indented by the same
        // 21.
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
    // OMBREL_MAN_PAGE is a path that comes from outside the source, so the assertion names it when
    // the file cannot be opened.
    std::ifstream page(OMBREL_MAN_PAGE);
    ASSERT_TRUE(page) << OMBREL_MAN_PAGE;
    std::set<std::string> described;
    for (std::string line; std::getline(page, line);) {
        // Man page sources write a hyphen as a backslash and a hyphen. Without the backslashes
        // "file\-list" becomes "file-list", as the command table spells it.
        std::erase(line, '\\');
        std::istringstream words(line);
        std::string macro, name;
        // A line such as ".B detect" adds "detect" to the set. Lines with fewer than two words
        // fail the extraction and are passed over, and of a longer line just the word after the
        // macro counts.
        if (words >> macro >> name && (macro == ".B" || macro == ".BI"))
            described.insert(name);
    }
    // The comparison goes one way. Options or other bold words in the set do no harm, but a
    // command described in the page and gone from the table is not noticed here either.
    for (const cli::CliCommand& command : cli::commands())
        EXPECT_TRUE(described.count(command.name)) << command.name;
}

TEST(CliOptions, PortsAndImageGivenApartOrJoinedWithEquals) {
    cli::CliOptions options;
    // The result nullopt means that the arguments were accepted. The list mixes both spellings of
    // --port and the short form of --yes. After "--" the word "-extra" is an ordinary argument in
    // spite of its hyphen.
    ASSERT_EQ(cli::parseOptions({"--port", "/dev/a", "--port=/dev/b", "--virtual=card.mcd", "-y",
                                 "list", "--", "-extra"},
                                options),
              std::nullopt);
    // A repeated --port adds to the list in the order given, which also fixes the COM numbers.
    EXPECT_EQ(options.ports, (std::vector<std::string>{"/dev/a", "/dev/b"}));
    EXPECT_TRUE(options.virtualReader);
    EXPECT_EQ(options.virtualImage, "card.mcd");
    EXPECT_TRUE(options.assumeYes);
    EXPECT_EQ(options.command, "list");
    EXPECT_EQ(options.arguments, std::vector<std::string>{"-extra"});
}

// One question with the circumstances in which it is asked. An empty typed text differs from
// nullptr: it stands for a terminal whose input has already ended, not for a missing terminal.
struct QuestionCase {
    const char* name;
    bool assumeYes;
    const char* typed; // nullptr: no terminal
    Buttons buttons;
    Answer expected;
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// namespace of QuestionCase. A failing case is then shown by its name and not as raw bytes.
void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture holds no state of its own; it exists to carry the parameter to TEST_P.
class TerminalQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(TerminalQuestions, AnswerFollowsYesTerminalOrTheNegativeButton) {
    const QuestionCase c = GetParam();
    std::ostringstream err;
    // A string stream may not be built from a null pointer, hence the empty text. Whether there is
    // a terminal is told by the pointer in the next statement, and the stream has to outlive the
    // user object that reads from it.
    std::istringstream typed(c.typed ? c.typed : "");
    cli::TerminalUser user(err, cli::TerminalUserSetup{c.typed ? &typed : nullptr, c.assumeYes});
    const Message question{"Ombrel", "Format the card?\nReally?", c.buttons, MessageIcon::Question};
    EXPECT_EQ(user.showMessage(question), c.expected);
    // The question's text comes first in the error output in all cases, also when the answer is
    // given without asking.
    EXPECT_EQ(err.str().rfind("Format the card?\nReally?\n", 0), 0u) << err.str();
}

// The --yes cases give the affirmative button. Without a terminal the negative one is taken, which
// is No for YesNo and Cancel for OkCancel and RetryCancel. "maybe" matches no button, so the next
// line is read, and the end of the input gives Cancel. The names become part of the test names, so
// they must be unique and made of letters, digits or underscores.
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

// What the user sees of a question: the prompt with the buttons' names, or the answer given for
// them after "> ".
TEST(TerminalQuestions, PromptAndAnswerAreShownSo) {
    // In the first case "maybe" is refused and the prompt appears a second time before "r" is
    // accepted as Retry. Typed text is not echoed into the error output, so a prompt ends with its
    // blank. An answer given for the user ends with a line break.
    const struct {
        bool assumeYes;
        const char* typed; // nullptr: no terminal
        Buttons buttons;
        const char* shown; // after the question's text
    } cases[] = {
        {false, "maybe\nr\n", Buttons::RetryCancel, "[Retry/Cancel]? [Retry/Cancel]? "},
        {false, "i\n", Buttons::AbortRetryIgnore, "[Abort/Retry/Ignore]? "},
        {false, "yes\n", Buttons::YesNoCancel, "[Yes/No/Cancel]? "},
        {true, nullptr, Buttons::OkCancel, "> OK\n"},
        {true, nullptr, Buttons::YesNo, "> Yes\n"},
        {false, nullptr, Buttons::OkCancel, "> Cancel\n"},
        {false, nullptr, Buttons::YesNo, "> No\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::ostringstream err;
        std::istringstream typed(c.typed ? c.typed : "");
        cli::TerminalUser user(err,
                               cli::TerminalUserSetup{c.typed ? &typed : nullptr, c.assumeYes});
        user.showMessage(Message{"Ombrel", "Go on?", c.buttons, MessageIcon::Question});
        EXPECT_EQ(err.str(), std::string("Go on?\n") + c.shown);
    }
    // --verbose shows each status-bar text as the window would.
    std::ostringstream err;
    // The third value of the setup switches the status reports on; the other cases leave it out.
    cli::TerminalUser verbose(err, cli::TerminalUserSetup{nullptr, false, true});
    verbose.reportStatus(0x22);
    EXPECT_EQ(err.str(), "status bar: Memory card not inserted\n");
}

} // namespace
} // namespace ombrel::test
