#include "app/cli/CommandTable.h"
#include "app/cli/CliSession.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <ostream>

namespace ombrel::cli {

// X(name, function, argument names, argument count, summary)
#define OMBREL_CLI_COMMANDS(X)                                                                     \
    X("detect", runDetect, "", 0, "find the reader; print its port, card mode and firmware")       \
    X("status", runStatus, "", 0, "print the reader's status code and its text")                   \
    X("list", runList, "", 0, "print the listing of the inserted card")                            \
    X("page", runPage, "next|previous|fast-forward|fast-backward|jump N", kArgumentsChecked,       \
      "move a multi-page card's page (N: -64..64, not 0); list it")                                \
    X("file-list", runFileList, "FILE", 1,                                                         \
      "print the listing of a .GME or .N64 file, or of a card or pak image")                       \
    X("file-new", runFileNew, "FILE", 1, "create an empty .GME or .N64 file (never overwrites)")   \
    X("backup", runBackup, "FILE", 1, "copy the whole card into a .GME or .N64 file")              \
    X("restore", runRestore, "FILE", 1,                                                            \
      "write the card image of a .GME or .N64 file, or a card or pak image,\n"                     \
      "                     to the card")                                                          \
    X("format", runFormat, "", 0, "re-format the card (asks first when it holds a format)")        \
    X("file-check", runFileCheck, "FILE", 1, "list every inconsistency of a .GME or .N64 file")    \
    X("file-repair", runFileRepair, "FILE", 1,                                                     \
      "mend what file-check finds, where no guess is needed")                                      \
    X("convert", runConvert, "IN OUT", 2, "convert between database files and card or pak images") \
    X("save-export", runSaveExport, "FILE POSITION OUT", 3,                                        \
      "write a save of a database file (or the card); OUT's extension picks the form:\n"           \
      "                     .mcs .ps1, .psx .mcb .mcx .pda, .note, any other raw")                 \
    X("save-import", runSaveImport, "FILE IN", 2,                                                  \
      "place a single save into a database file (or onto the card): .mcs .ps1,\n"                  \
      "                     .psx .mcb .mcx .pda, .PSV, .note or raw, told by its bytes")           \
    X("save-copy", runSaveCopy, "FROM POSITION TO [POSITION]", 3,                                  \
      "copy a save between the card and database files, over a save or into free room")            \
    X("save-delete", runSaveDelete, "WHERE POSITION", 2,                                           \
      "delete a save on the card or in a database file (asks first)")                              \
    X("history", runHistory, "[prune | export ID FILE | resume ID]", kArgumentsChecked,            \
      "list the changes made (newest first); prune to the size cap; save what a\n"               \
      "                     record kept; finish a stopped restore where it stopped (asks first)")  \
    X("undo", runUndo, "[ID]", 0,                                                                  \
      "take back the newest change, or every change back to record ID (asks first)")               \
    X("redo", runRedo, "", 0, "make the change the newest undo took back again (asks first)")      \
    X("card-check", runCardCheck, "", 0,                                                           \
      "read the whole card and list unreadable frames, directory faults and half capacity")        \
    X("split", runSplit, "FROM FOLDER", 2,                                                         \
      "one card per game from the card, a database file or an image, into FOLDER as\n"             \
      "                     --layout names them (asks before replacing files)")                    \
    X("merge", runMerge, "OUT IN...", kArgumentsChecked,                                           \
      "the saves of cards, images or database files of one card mode into one card\n"              \
      "                     image or database file (all or nothing)")

#define OMBREL_DECLARE_COMMAND(name, function, args, count, summary)                               \
    int function(CliSession&, const std::vector<std::string>&);
OMBREL_CLI_COMMANDS(OMBREL_DECLARE_COMMAND)
#undef OMBREL_DECLARE_COMMAND

namespace {

// The usage text's column of the command summaries.
constexpr std::size_t kSummaryColumn = 19;

#define OMBREL_COMMAND_ENTRY(name, function, args, count, summary)                                 \
    CliCommand{name, args, count, summary, &function},
constexpr CliCommand kCommands[] = {OMBREL_CLI_COMMANDS(OMBREL_COMMAND_ENTRY)};
#undef OMBREL_COMMAND_ENTRY

} // namespace

std::span<const CliCommand> commands() {
    return kCommands;
}

int optionalArgumentCount(const CliCommand& command) {
    return int(std::count(
        command.argumentNames,
        command.argumentNames + std::char_traits<char>::length(command.argumentNames), '['));
}

const CliCommand* findCommand(const std::string& name) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [&](const CliCommand& c) { return name == c.name; });
    return it == std::end(kCommands) ? nullptr : it;
}

int usageError(std::ostream& err, std::string_view reason) {
    err << str::format(str::kCliMessage, reason) << "\n\n" << usageText();
    return kExitUsage;
}

std::string usageText() {
    std::string text =
        "usage: ombrel-cli [--port DEVICE]... [--virtual[=IMAGE]] [--yes] [--wait SECONDS] "
        "[--verbose] [--json] [--pak N] [--four-paks] [--layout NAME] [--no-snapshot] "
        "[--no-verify] COMMAND "
        "[ARGS]\n\n"
        "  --port DEVICE      a serial device to search (repeatable; COM1, COM2, ...)\n"
        "  --virtual[=IMAGE]  use a virtual reader with the three-page demo card or IMAGE\n"
        "  --yes              answer every question with Yes/OK\n"
        "  --wait SECONDS     with --yes: how long to wait for a pulled or changed card in one\n"
        "                     operation, asking its status 4 times a second (default 30);\n"
        "                     then answer Cancel. 0 cancels at the first question\n"
        "  --verbose          show the ports tried and the status reports\n"
        "  --no-verify        restore, format: do not read back what is written (about half\n"
        "                     the time; a write the card did not keep goes unnoticed)\n"
        "  --json             list, page, file-list, file-check, history, card-check: print\n"
        "                     one JSON document\n"
        "  --pak N            convert, split, merge, restore, file-list: read (or write) pak N\n"
        "                     of four, 1 to 4 (default 1)\n"
        "  --four-paks        convert: a .mpk or .pak output holds four paks\n"
        "  --layout NAME      split: where the per-game cards go, for game ID SLUS-00594:\n"
        "                     raw SLUS-00594.mcd (the default), duckstation SLUS-00594_1.mcd,\n"
        "                     memcardpro SLUS-00594/SLUS-00594-1.mcd, beetle SLUS-00594.srm,\n"
        "                     mister SLUS-00594.sav; an N64 pak: mister NSME_1.cpk, the others\n"
        "                     NSME.mpk (NSME the notes' game code)\n"
        "  --no-snapshot      restore, format: keep no copy of the card before writing it (by\n"
        "                     default the whole card is read and kept first, so that the write\n"
        "                     can be undone)\n\n"
        "commands:\n";
    for (const CliCommand& c : kCommands) {
        std::string head = std::string(c.name) + (*c.argumentNames ? " " : "") + c.argumentNames;
        // A head too long for the column gets a line of its own; the summary keeps the column.
        if (head.size() >= kSummaryColumn)
            head += "\n" + std::string(kSummaryColumn + 2, ' ');
        else
            head.resize(kSummaryColumn, ' ');
        text += "  " + head + c.summary + "\n";
    }
    return text;
}

} // namespace ombrel::cli
