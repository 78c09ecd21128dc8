#pragma once
// Ids of the texts of the two programs' command lines: ombrel-cli's messages, usage errors,
// labels and usage text, and the window program's usage and start-up messages. Command and
// option names, JSON keys and values and file suffixes are no texts: they stay in the code. The
// texts are in the string table.
namespace ombrel::str {

// A message of ombrel-cli on standard error: %1 = what it says.
inline constexpr int kCliMessage = 65950;

// Usage errors (each followed by the usage text), and the options both programs take.
inline constexpr int kCliNoCommand = 65951;
inline constexpr int kCliUnknownCommand = 65952;     // %1 = the command
inline constexpr int kCliWrongArgumentCount = 65953; // %1 = the command
inline constexpr int kUnknownOption = 65954;         // %1 = the option
inline constexpr int kPortNeedsDevice = 65955;
inline constexpr int kVirtualNeedsImage = 65956;
inline constexpr int kWaitNeedsSeconds = 65957;
inline constexpr int kPakNeedsNumber = 65958;
inline constexpr int kLayoutNeedsName = 65959;
inline constexpr int kPageUsage = 65960;
inline constexpr int kMergeUsage = 65961;
inline constexpr int kHistoryUsage = 65962;
inline constexpr int kHistoryExportIdUsage = 65963;
inline constexpr int kHistoryResumeIdUsage = 65964;
inline constexpr int kUndoIdUsage = 65965;

// Refusals.
inline constexpr int kPageNoPagesOnPak = 65966;
inline constexpr int kVirtualImageRefused = 65967; // --virtual=IMAGE of neither card kind

} // namespace ombrel::str
