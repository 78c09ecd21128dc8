#pragma once
// Ids of string-table texts (res/StringTable.cpp) that only a few files use: the command-line
// tool's lines while it waits for a card and its progress line. Kept apart from StringTable.h so
// that these few files alone depend on them.

namespace ombrel::str {

// The command-line tool waiting for a card under --yes, and its progress line.
inline constexpr int kWaitCardOut = 61512; // %1 = the seconds left to wait
inline constexpr int kWaitOtherCard = 61513;
inline constexpr int kWaitCardBack = 61514;
inline constexpr int kWaitNoReader = 61515;
inline constexpr int kWaitTimedOut = 61516;     // %1 = the seconds waited
inline constexpr int kProgressTimeLeft = 61517; // %1 = minutes:seconds

} // namespace ombrel::str
