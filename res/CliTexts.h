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

// What the commands print: detect's report, status's line, the ports --verbose tried, a frame or
// page a listing could not read, card-check's findings under the name of their kind, and the
// status-bar texts of --verbose.
inline constexpr int kDetectReport = 65968;     // %1 = the port, %2 = the card mode, %3 = firmware
inline constexpr int kStatusReport = 65969;     // %1 = the status code
inline constexpr int kStatusReportText = 65970; // %1 = the status code, %2 = its text
inline constexpr int kPortsTried = 65971;       // %1 = the ports, each after a blank
inline constexpr int kNoPortsFound = 65972;
inline constexpr int kUnreadableDirectoryFrameLine = 65973; // %1 = the frame
inline constexpr int kUnreadableFrameLine = 65974;          // %1 = the frame
inline constexpr int kUnreadablePageLine = 65975;           // %1 = the page
inline constexpr int kCardFindingUnreadable = 65976;        // %1 = the finding
inline constexpr int kCardFindingDirectory = 65977;         // %1 = the finding
inline constexpr int kCardFindingHalfCapacity = 65978;      // %1 = the finding
inline constexpr int kStatusBarReport = 65979;              // %1 = the status-bar text

// The names of the answers to a question, in the order of Answer: kAnswerNameFirst + answer.
inline constexpr int kAnswerNameFirst = 65980; // "OK" .. "Ignore", 65980..65986

// The usage text: its first line, the summary of each option and command (a line break in a
// summary goes on in the summary column), and the heading of the commands.
inline constexpr int kCliUsage = 65990;
inline constexpr int kCliCommandsHeading = 65991;
inline constexpr int kCliSummaryDetect = 66100;
inline constexpr int kCliSummaryStatus = 66101;
inline constexpr int kCliSummaryList = 66102;
inline constexpr int kCliSummaryPage = 66103;
inline constexpr int kCliSummaryFileList = 66104;
inline constexpr int kCliSummaryFileNew = 66105;
inline constexpr int kCliSummaryBackup = 66106;
inline constexpr int kCliSummaryRestore = 66107;
inline constexpr int kCliSummaryFormat = 66108;
inline constexpr int kCliSummaryFileCheck = 66109;
inline constexpr int kCliSummaryFileRepair = 66110;
inline constexpr int kCliSummaryConvert = 66111;
inline constexpr int kCliSummarySaveExport = 66112;
inline constexpr int kCliSummarySaveImport = 66113;
inline constexpr int kCliSummarySaveCopy = 66114;
inline constexpr int kCliSummarySaveDelete = 66115;
inline constexpr int kCliSummaryHistory = 66116;
inline constexpr int kCliSummaryUndo = 66117;
inline constexpr int kCliSummaryRedo = 66118;
inline constexpr int kCliSummaryCardCheck = 66119;
inline constexpr int kCliSummarySplit = 66120;
inline constexpr int kCliSummaryMerge = 66121;
inline constexpr int kCliOptionPort = 66122;
inline constexpr int kCliOptionVirtual = 66123;
inline constexpr int kCliOptionYes = 66124;
inline constexpr int kCliOptionWait = 66125;
inline constexpr int kCliOptionVerbose = 66126;
inline constexpr int kCliOptionNoVerify = 66127;
inline constexpr int kCliOptionJson = 66128;
inline constexpr int kCliOptionPak = 66129;
inline constexpr int kCliOptionFourPaks = 66130;
inline constexpr int kCliOptionLayout = 66131;
inline constexpr int kCliOptionNoSnapshot = 66132;

// The window program's command line and start: its usage text, the one file it takes, the
// prefix of its messages on standard error, and why a start runs on its own.
inline constexpr int kProgramUsage = 66133;
inline constexpr int kProgramOneFile = 66134;
inline constexpr int kProgramMessage = 66135; // %1 = what it says
inline constexpr int kProgramRunningNoAnswer = 66136;
inline constexpr int kProgramRunsAlone = 66137; // %1 = why
inline constexpr int kProgramNoRuntimeFolder = 66138;
inline constexpr int kProgramCannotOpen = 66139;   // %1 = the lock file, %2 = the system's reason
inline constexpr int kProgramCannotLock = 66140;   // %1 = the lock file, %2 = the system's reason
inline constexpr int kProgramCannotListen = 66141; // %1 = the socket, %2 = the system's reason

} // namespace ombrel::str
