/*
 * Turns the id of a help request into a help context number. Two file commands are answered first
 * because their context depends on the card mode; other ids are looked up in a fixed table, and an
 * id found nowhere is handed back as it came.
 */
#include "ui/HelpContexts.h"
#include "res/StringTable.h"

namespace ombrel::ui {

namespace {

struct Row {
    int id;
    int context;
};

// Dialog templates that share their command's context.
constexpr int kReformatDialog = 139;
constexpr int kDuplicateDialog = 144;
constexpr int kBackupDialog = 132;
constexpr int kRestoreDialog = 138;
constexpr int kEmailDialog = 313;

// Searched from the top, and the first row with the id wins. Several ids may share a context, as a
// command and its dialog do.
constexpr Row kRows[] = {
    {str::kCmdReformat, help::kReformat},
    {kReformatDialog, help::kReformat},
    {str::kCmdDuplicate, help::kDuplicate},
    {kDuplicateDialog, help::kDuplicate},
    {str::kCmdDelete, help::kDelete},
    {str::kCmdBackup, help::kBackup},
    {kBackupDialog, help::kBackup},
    {str::kCmdRestore, help::kRestore},
    {kRestoreDialog, help::kRestore},
    {str::kCmdRefresh, help::kRefresh},
    {str::kCmdEmail, help::kEmail},
    {kEmailDialog, help::kEmail},
    {str::kCmdNextPage, 75},
    {str::kCmdPreviousPage, 76},
    {str::kCmdFastForward, 77},
    {str::kCmdFastBackward, 78},
    {str::kCmdJumpRelative, 79},
    {str::kCmdMultiPageCard, 84},
    {str::kCmdCopy, 3},
    {str::kCmdPaste, 27},
    {str::kCmdUndelete, 72},
    {str::kCmdAbout, 116},
    {str::kCmdExit, help::kExit},
    {str::kCmdHelpContents, help::kContents},
    {help::kMainWindowResource, help::kContents},
    {help::kStatusBarControl, help::kContents},
    {str::kCmdHelpIndex, help::kIndex},
};

} // namespace

// For example, the reformat dialog's id 139 gives 98 in either mode, while Select File gives 17
// for N64 and 65 otherwise.
int helpContextFor(int id, CardMode mode) {
    const bool n64 = mode == CardMode::N64;
    if (id == str::kCmdSelectFile)
        return n64 ? 17 : 65;
    if (id == str::kCmdCreateNewFile)
        return n64 ? 19 : 74;
    for (const Row& row : kRows)
        if (row.id == id)
            return row.context;
    // A context that equals an id in the table would be mapped again instead of passing through.
    return id;
}

} // namespace ombrel::ui
