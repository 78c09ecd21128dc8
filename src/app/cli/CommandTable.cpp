/*
 * Holds the table of commands and builds the usage text from it. OMBREL_CLI_COMMANDS is expanded
 * twice, once to declare the functions and once to fill kCommands, so a command's name, function,
 * arguments and summary are stated in a single place. findCommand and commands hand out the
 * entries, and usageError prints the text made by usageText for a command that was called wrongly.
 */
#include "app/cli/CommandTable.h"
#include "app/cli/CliSession.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <ostream>

namespace ombrel::cli {

// X(name, function, argument names, argument count, string id of the summary)
#define OMBREL_CLI_COMMANDS(X)                                                                     \
    X("detect", runDetect, "", 0, str::kCliSummaryDetect)                                          \
    X("status", runStatus, "", 0, str::kCliSummaryStatus)                                          \
    X("list", runList, "", 0, str::kCliSummaryList)                                                \
    X("page", runPage, "next|previous|fast-forward|fast-backward|jump N", kArgumentsChecked,       \
      str::kCliSummaryPage)                                                                        \
    X("file-list", runFileList, "FILE", 1, str::kCliSummaryFileList)                               \
    X("file-new", runFileNew, "FILE", 1, str::kCliSummaryFileNew)                                  \
    X("backup", runBackup, "FILE", 1, str::kCliSummaryBackup)                                      \
    X("restore", runRestore, "FILE", 1, str::kCliSummaryRestore)                                   \
    X("format", runFormat, "", 0, str::kCliSummaryFormat)                                          \
    X("file-check", runFileCheck, "FILE", 1, str::kCliSummaryFileCheck)                            \
    X("file-repair", runFileRepair, "FILE", 1, str::kCliSummaryFileRepair)                         \
    X("convert", runConvert, "IN OUT", 2, str::kCliSummaryConvert)                                 \
    X("save-export", runSaveExport, "FILE POSITION OUT", 3, str::kCliSummarySaveExport)            \
    X("save-import", runSaveImport, "FILE IN", 2, str::kCliSummarySaveImport)                      \
    X("save-copy", runSaveCopy, "FROM POSITION TO [POSITION]", 3, str::kCliSummarySaveCopy)        \
    X("save-delete", runSaveDelete, "WHERE POSITION", 2, str::kCliSummarySaveDelete)               \
    X("history", runHistory, "[prune | export ID FILE | resume ID]", kArgumentsChecked,            \
      str::kCliSummaryHistory)                                                                     \
    X("undo", runUndo, "[ID]", 0, str::kCliSummaryUndo)                                            \
    X("redo", runRedo, "", 0, str::kCliSummaryRedo)                                                \
    X("card-check", runCardCheck, "", 0, str::kCliSummaryCardCheck)                                \
    X("split", runSplit, "FROM FOLDER", 2, str::kCliSummarySplit)                                  \
    X("merge", runMerge, "OUT IN...", kArgumentsChecked, str::kCliSummaryMerge)

// These declarations must stay outside the unnamed namespace: inside it they would name other
// functions, local to this file, and the table would not link to the commands defined elsewhere.
#define OMBREL_DECLARE_COMMAND(name, function, args, count, summary)                               \
    int function(CliSession&, const std::vector<std::string>&);
OMBREL_CLI_COMMANDS(OMBREL_DECLARE_COMMAND)
#undef OMBREL_DECLARE_COMMAND

namespace {

// The usage text's column of the summaries of the options and commands.
constexpr std::size_t kSummaryColumn = 19;

// An option as the usage text lists it: its name with its value, and its summary's string id.
struct CliOption {
    const char* head;
    int summary;
};

// Used for the usage text alone and in this order. An entry added here is listed for the user but
// does not make the tool accept the option.
constexpr CliOption kOptions[] = {
    {"--port DEVICE", str::kCliOptionPort},
    {"--virtual[=IMAGE]", str::kCliOptionVirtual},
    {"--yes", str::kCliOptionYes},
    {"--wait SECONDS", str::kCliOptionWait},
    {"--verbose", str::kCliOptionVerbose},
    {"--no-verify", str::kCliOptionNoVerify},
    {"--json", str::kCliOptionJson},
    {"--pak N", str::kCliOptionPak},
    {"--four-paks", str::kCliOptionFourPaks},
    {"--layout NAME", str::kCliOptionLayout},
    {"--no-snapshot", str::kCliOptionNoSnapshot},
};

// A line of the usage text: the head, then its summary in the summary column, each further line
// of the summary in that column too. A head too long for the column gets a line of its own.
std::string usageRow(std::string head, int summary) {
    // Two more than the column, for the two spaces that start each row: 21 in all, so further
    // lines begin right below the summary.
    const std::string indent(kSummaryColumn + 2, ' ');
    // Equal length counts as too long, because a head of 19 characters would touch its summary.
    // "--yes" has 5 and is padded with 14 spaces, while the head of the page command with its list
    // of moves is pushed onto its own line.
    if (head.size() >= kSummaryColumn)
        head += "\n" + indent;
    else
        head.resize(kSummaryColumn, ' ');
    std::string row = "  " + head;
    for (const char c : str::text(summary)) {
        row += c;
        if (c == '\n')
            row += indent;
    }
    return row + "\n";
}

// The order differs from that of the X list: CliCommand has its function pointer last, and the
// values are assigned by position.
#define OMBREL_COMMAND_ENTRY(name, function, args, count, summary)                                 \
    CliCommand{name, args, count, summary, &function},
constexpr CliCommand kCommands[] = {OMBREL_CLI_COMMANDS(OMBREL_COMMAND_ENTRY)};
#undef OMBREL_COMMAND_ENTRY

} // namespace

// The span refers to the constant table itself, so it stays valid as long as the program runs.
std::span<const CliCommand> commands() {
    return kCommands;
}

// Counts the opening brackets in the argument names: "FROM POSITION TO [POSITION]" gives 1, "FILE"
// gives 0. The number has no meaning for a command marked kArgumentsChecked; history gives 1 as
// well, though "export ID FILE" is three arguments. Writing a bracket into argumentNames therefore
// changes how many arguments are counted as optional, not just the help.
int optionalArgumentCount(const CliCommand& command) {
    return int(std::count(
        command.argumentNames,
        command.argumentNames + std::char_traits<char>::length(command.argumentNames), '['));
}

// The name must match exactly, upper and lower case included. The result points into the table, so
// the caller does not own it, and it is null for an unknown name.
const CliCommand* findCommand(const std::string& name) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [&](const CliCommand& c) { return name == c.name; });
    return it == std::end(kCommands) ? nullptr : it;
}

// Returning the status lets a command write "return usageError(...)" and leave in one step.
int usageError(std::ostream& err, std::string_view reason) {
    err << str::format(str::kCliMessage, reason) << "\n\n" << usageText();
    return kExitUsage;
}

std::string usageText() {
    std::string text = std::string(str::text(str::kCliUsage)) + "\n\n";
    for (const CliOption& o : kOptions)
        text += usageRow(o.head, o.summary);
    text += "\n" + std::string(str::text(str::kCliCommandsHeading)) + "\n";
    // Commands appear in the order of the table, and one without arguments gets no space after its
    // name.
    for (const CliCommand& c : kCommands)
        text += usageRow(std::string(c.name) + (*c.argumentNames ? " " : "") + c.argumentNames,
                         c.summary);
    return text;
}

} // namespace ombrel::cli
