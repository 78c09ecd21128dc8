#pragma once
// The file tools of the window's Tools menu and of the command-line tool, without either's way of
// asking: whole images converted between database files and the files of other programs, single
// saves written out of and placed into a database file, the check and repair of a database file,
// and what a file dropped on the file panel is offered for. Every file is read whole into memory
// and every new content committed at once, so a failure leaves the old file as it was.
//
// A tool says what it did or why it stopped in a ToolResult; the caller tells the user (a message
// box, standard output or error) and chooses the files beforehand (a file dialog, arguments).
#include "convert/FileCheck.h"
#include "convert/ImageKind.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>
#include <string>
#include <vector>

namespace ombrel::ops {

// The database file kind of a card mode, and of a path by its extension (.N64 in any case an N64
// file, anything else a .GME file, as the file listing takes them).
convert::ImageKind databaseKind(CardMode mode);
convert::ImageKind databaseKindOfFile(const std::filesystem::path& path);

struct [[nodiscard]] ToolResult {
    bool done = false;
    std::string text; // done: what was done (may be empty); otherwise why the tool stopped
    std::string note; // done: a remark beside it (a database file gave up its notes)
};
// Tells a result in one message, the note under the text: information when done, a warning
// otherwise; nothing when there is nothing to say.
void tellResult(UserInteraction& user, const ToolResult& result);

// A file read whole for the tools (at most the size of a PS2 card, the largest file they tell).
struct ToolFile {
    std::vector<Byte> bytes;
    std::string error; // the file error's text; empty when read
    bool ok() const { return error.empty(); }
};
ToolFile readToolFile(FileStore& files, const std::filesystem::path& path);
// Commits bytes at path at once; the text of why not, empty when committed. An existing file is
// replaced only when mayReplace; the note says what the change to a database file is.
std::string commitToolFile(FileStore& files, const std::filesystem::path& path, ConstBytes bytes,
                           bool mayReplace, const ChangeNote& note = {});

// ----- Whole images -----

// An input image read and identified; refusal says why it cannot be converted (unreadable, or
// nothing the tools know).
struct ImageInput {
    std::filesystem::path path;
    std::vector<Byte> bytes;
    convert::ImageKind kind = convert::ImageKind::Unknown;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};
ImageInput readImage(FileStore& files, const std::filesystem::path& path);

// Whether the image holds four paks, one of which is to be chosen for a conversion.
bool needsPakChoice(convert::ImageKind kind);

struct ImageConversion {
    std::filesystem::path out; // its extension names the output's kind
    int pakSlot = 1;           // the pak of an input of four (1 to 4)
    bool fourPaks = false;     // a raw pak output holds all four paks
    bool mayReplace = false;   // an existing output may be replaced
};
ToolResult convertImageFile(FileStore& files, const ImageInput& input, const ImageConversion& to);

// A card or pak image of the mode converted into a new database file at target (the mode's
// extension added when it lacks it), which then becomes the mode's current file.
ToolResult convertIntoDatabaseFile(FileStore& files, SettingsStore& settings,
                                   const ImageInput& input, std::filesystem::path target,
                                   CardMode mode, int pakSlot);

// ----- Single saves -----

// The save at a listing position (first entry 1) of a database file written to out; the out
// file's extension chooses the save's form.
ToolResult exportSaveFile(FileStore& files, const std::filesystem::path& database,
                          convert::ImageKind kind, int position, const std::filesystem::path& out,
                          bool mayReplace);
// The name the save at a listing position gets as raw blocks or pages (rawSaveFileName); empty
// when the file or the save cannot be read.
std::string rawSaveExportName(FileStore& files, const std::filesystem::path& database,
                              convert::ImageKind kind, int position);
// The save of saveFile placed into a database file.
ToolResult importSaveFile(FileStore& files, const std::filesystem::path& database,
                          convert::ImageKind kind, const std::filesystem::path& saveFile);

// ----- Check and repair -----

struct CheckReport {
    std::string error; // the file could not be read
    std::vector<convert::Finding> findings;
    std::vector<convert::Finding> notes; // header bytes nothing reads; they fail nothing
};
CheckReport checkDatabaseFile(FileStore& files, const std::filesystem::path& path,
                              convert::ImageKind kind);
// The number of findings of the mode's current file; 0 when there is none or it cannot be read.
int currentFileFindings(FileStore& files, SettingsStore& settings, CardMode mode);

// What a repair would do, before it is done.
struct RepairPlan {
    std::string error;                          // the file could not be read
    std::vector<convert::Finding> unrepairable; // when not empty, nothing is changed
    int repaired = 0;                           // findings the repair mends
    std::vector<Byte> bytes;                    // the repaired file
    std::vector<Byte> read;                     // the file as it was read
};
RepairPlan planRepair(FileStore& files, const std::filesystem::path& path, convert::ImageKind kind);
// Commits a plan with findings to mend; the result's text says what was done or why not.
ToolResult commitRepair(FileStore& files, const std::filesystem::path& path,
                        const RepairPlan& plan);

// ----- Dropped files -----

// What a file dropped on the file panel (not a database file of the mode) is offered for: a
// single save (any form, told by its bytes) the import into the current file, a card or pak
// image of the mode the conversion into a new database file. question is what the user is asked
// first; refusal why neither fits.
struct DropOffer {
    enum class Kind { Import, Convert, Refused };
    Kind kind = Kind::Refused;
    ImageInput input;
    std::string question;
    std::string refusal;
};
// A name single saves have (any case, or no extension): a file the card panel takes when it is
// dropped on it, to be told apart by its bytes.
bool isSaveFileName(const std::filesystem::path& path);
// A name whole cards, paks and database files have (any case): a file the card panel takes to
// restore it onto the card.
bool isWholeCardFileName(const std::filesystem::path& path);
DropOffer offerForDroppedFile(FileStore& files, const std::filesystem::path& path,
                              const std::filesystem::path& currentFile, CardMode mode);

} // namespace ombrel::ops
