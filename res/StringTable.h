#pragma once
// The program's string table: every user-visible text, keyed by its string id.
#include <string>
#include <string_view>

namespace ombrel::str {

// Ids of the texts the code refers to by name.
inline constexpr int kProgramTitle = 57344;    // caption of every message box
inline constexpr int kFirmwareWarning = 57405; // reader firmware older than 1.10
inline constexpr int kReaderNotFound = 57614;  // no reader on any port
inline constexpr int kSignature = 61204;       // database file signature

// Listing texts.
inline constexpr int kMemoryCardRoot = 57380; // root item of the card panel
inline constexpr int kTitleNotInEnglish = 57381;
inline constexpr int kMiddlePageOfGame = 57613; // %1 = " %d" of the game counter
inline constexpr int kLastPageOfGame = 57666;   // %1 = " %d" of the game counter
inline constexpr int kNullEntry = 57669;
inline constexpr int kGameNull = 57671; // %1 = " %d" of the block number
inline constexpr int kNoteGame = 61205; // %1 = "%d, %d page(s) used"

// Database file messages.
inline constexpr int kInputFilename = 57356;
inline constexpr int kAlreadyExists = 57393; // %1 = the full path
inline constexpr int kGmeNotFound = 57607;
inline constexpr int kN64NotFound = 57676;

// Card questions.
inline constexpr int kNotFormattedQuestion = 57615;
inline constexpr int kNotRecognizedQuestion = 61216;

// Status-bar texts of the status codes.
inline constexpr int kStatusDeviceNotRecognised = 57384; // 0x20
inline constexpr int kStatusSoftwareProblem = 57385;     // 0x21
inline constexpr int kStatusCardNotInserted = 57386;     // 0x22
inline constexpr int kStatusCardNotRecognized = 57387;   // 0x24
inline constexpr int kStatusNewCard = 57388;             // 0x25
inline constexpr int kStatusReaderWithCard = 57389;      // 0x23, 0x40, 0x41
inline constexpr int kStatusDataFileError = 61218;       // 0x26
inline constexpr int kStatusNotFormatted = 57383;        // 85
inline constexpr int kStatusReaderNotFound = 57382;      // 255

// The text of a string id; empty for an id the table does not hold.
std::string_view text(int id);

// The text of a string id with "%1" replaced by arg.
std::string format(int id, std::string_view arg);

// The status-bar text of a status code; empty for a code without a text.
std::string_view statusText(int code);

} // namespace ombrel::str
