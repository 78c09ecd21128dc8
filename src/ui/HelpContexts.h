#pragma once
// Help contexts: the numbered places of the program's help, and the mapping of a help request
// (for a menu command, a dialog, the main window or one of its parts) to its context.
#include "platform/CardMode.h"

namespace ombrel::ui {

namespace help {
inline constexpr int kContents = 35;
inline constexpr int kPanels = 41;
inline constexpr int kIndex = 56;
inline constexpr int kNone = 255; // a pane's answer when the window under the pointer has none
// Help requests for the main window itself (its resource), its caption and its status bar.
inline constexpr int kMainWindowResource = 128;
inline constexpr int kStatusBarControl = 59393;
} // namespace help

// The context of a help request for id (a command, dialog or window resource, control). Ids
// without a row of their own are contexts already and pass unchanged.
int helpContextFor(int id, CardMode mode);

} // namespace ombrel::ui
