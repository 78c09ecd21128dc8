#pragma once
// Help contexts: the numbered places of the program's help, and the mapping of a help request
// (for a menu command, a dialog, the main window or one of its parts) to its context.
#include "platform/CardMode.h"

namespace ombrel::ui {

namespace help {
// The contexts of the commands, their dialogs and the command bar's buttons.
inline constexpr int kBackup = 89;
inline constexpr int kRestore = 62;
inline constexpr int kDuplicate = 122;
inline constexpr int kReformat = 98;
inline constexpr int kEmail = 15;
inline constexpr int kDelete = 55;
inline constexpr int kRefresh = 67;
inline constexpr int kExit = 93;
inline constexpr int kJumpRelative = 73;
inline constexpr int kContents = 35;
inline constexpr int kPanels = 41;
inline constexpr int kIndex = 56;
inline constexpr int kNotesEditing = 22; // the "Notes Editing" dialog's help key
// The sections of the Tools menu's items and of the history of changes.
inline constexpr int kTools = 160;
inline constexpr int kSplitCards = 161;
inline constexpr int kMergeCards = 162;
inline constexpr int kHistory = 163;
inline constexpr int kCheckCard = 164;
inline constexpr int kNone = 255; // a pane's answer when the window under the pointer has none
// Help requests for the main window itself (its resource), its caption and its status bar.
inline constexpr int kMainWindowResource = 128;
inline constexpr int kStatusBarControl = 59393;
} // namespace help

// The context of a help request for id (a command, dialog or window resource, control). Ids
// without a row of their own are contexts already and pass unchanged.
int helpContextFor(int id, CardMode mode);

} // namespace ombrel::ui
