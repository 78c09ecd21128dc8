#pragma once
// Ids of string-table texts (res/StringTable.cpp) that only a few files use: the command-line
// tool's lines while it waits for a card and its progress line, and the file check's restore mark
// and notes. Kept apart from StringTable.h so that these few files alone depend on them.

namespace ombrel::str {

// The command-line tool waiting for a card under --yes, and its progress line.
inline constexpr int kWaitCardOut = 61512; // %1 = the seconds left to wait
inline constexpr int kWaitOtherCard = 61513;
inline constexpr int kWaitCardBack = 61514;
inline constexpr int kWaitNoReader = 61515;
inline constexpr int kWaitTimedOut = 61516;     // %1 = the seconds waited
inline constexpr int kProgressTimeLeft = 61517; // %1 = minutes:seconds

// The file check: a finding on what Restore reads, a note on what nothing reads, and the names of
// the fields nothing reads.
inline constexpr int kFindingRestoreMark = 64177; // %1 = the byte held
inline constexpr int kNoteUnreadHeader = 64178;   // %1 bytes, %2 field name, %3 held, %4 new file
inline constexpr int kHeaderFieldSignature = 64179;
inline constexpr int kHeaderFieldReserved = 64180;
inline constexpr int kHeaderFieldVersion = 64181;

} // namespace ombrel::str
