/*
 * Runs whole-file jobs on memory card images, database files and single saves, and hands the
 * outcome back as a value with a text. Bytes come in through readToolFile, are identified,
 * converted, checked or repaired in memory by the convert functions, and leave through
 * commitToolFile or, for single saves, through ExportSave or a FileMedium. Failures travel as
 * strings in which empty means success, so callers test the string before they go on. A repair
 * takes two calls, planRepair and then commitRepair, and the second one commits only if the file
 * still holds the bytes the first one read.
 */
#include "ops/FileTools.h"
#include "convert/ForeignLayouts.h"
#include "convert/SaveForms.h"
#include "convert/SingleSave.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/DbLayout.h"
#include "ops/CardSaveExport.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileMedium.h"
#include "ops/FileMessages.h"
#include "ops/FileSide.h"
#include "ops/SaveCopy.h"
#include "ops/SaveFileClipboard.h"
#include "ops/SavePaste.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>

namespace ombrel::ops {

namespace {

ToolResult stopped(std::string why) {
    return ToolResult{false, std::move(why), {}};
}

ToolResult done(std::string what) {
    return ToolResult{true, std::move(what), {}};
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF. "CARD.MCR" gives ".mcr", and a name without an extension gives an empty string, which
// isSaveFileName accepts as a match.
std::string lowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

void tellResult(UserInteraction& user, const ToolResult& result) {
    std::string text = result.text;
    if (!result.note.empty())
        text += "\n" + result.note;
    if (!text.empty())
        user.showMessage(Message{std::string(str::text(str::kProgramTitle)), text, Buttons::Ok,
                                 result.done ? MessageIcon::Information : MessageIcon::Warning});
}

convert::ImageKind databaseKind(CardMode mode) {
    return mode == CardMode::PlayStation ? convert::ImageKind::GmeDatabase
                                         : convert::ImageKind::N64Database;
}

convert::ImageKind databaseKindOfFile(const std::filesystem::path& path) {
    return databaseKind(cardModeOfFile(path));
}

// An empty string means committed, which is why callers test the returned text with !why.empty().
// With mayReplace false, anything already at path ends the call before the store is asked to
// write; with it true, the path is not looked at first.
std::string commitToolFile(FileStore& files, const std::filesystem::path& path, ConstBytes bytes,
                           bool mayReplace, const ChangeNote& note) {
    if (!mayReplace && files.kind(path) != FileKind::Missing)
        return str::format(str::kOutputExists, path.string());
    if (const std::optional<FileError> error = files.commitChange(path, bytes, note))
        return fileErrorText(*error);
    return {};
}

namespace {

// Commits a change of a database file that was read as `read`, under the file's lock, unless
// another program changed the file since it was read: that is refused with its text.
std::string commitFileChange(FileStore& files, const std::filesystem::path& path, ConstBytes read,
                             ConstBytes bytes, const ChangeNote& note) {
    // Held until the function returns, so that the read, the comparison and the commit below all
    // happen under one lock. Were it released earlier, another program could write between the
    // comparison and the commit, and its change would be lost.
    const std::unique_ptr<FileLock> lock = files.lockForChange(path, db::DatabaseFile::kLockWaitMs);
    const FileBytes now = files.read(path, convert::kCombinedSize);
    // The four-iterator std::equal compares lengths too, so a file that has grown or shrunk counts
    // as changed even if the shared part is the same. A file that can no longer be read is refused
    // in the same way.
    if (!now.ok() || !std::equal(now.bytes.begin(), now.bytes.end(), read.begin(), read.end()))
        return fileErrorText(FileError{FileProblem::ChangedSince, path});
    return commitToolFile(files, path, bytes, true, note);
}

} // namespace

ToolFile readToolFile(FileStore& files, const std::filesystem::path& path) {
    // Files up to a PS2 card's size are read, so that one is told for what it is.
    FileBytes file = files.read(path, convert::kPs2CardWithEccSize);
    if (!file.ok())
        return ToolFile{{}, fileErrorText(*file.error)};
    return ToolFile{std::move(file.bytes), {}};
}

// ----- Whole images -----

ImageInput readImage(FileStore& files, const std::filesystem::path& path) {
    ImageInput input;
    input.path = path;
    ToolFile file = readToolFile(files, path);
    if (!file.ok()) {
        input.refusal = std::move(file.error);
        return input;
    }
    const convert::Detection found = convert::detectImage(file.bytes, path.extension().string());
    // Moved only after detectImage has looked at the bytes. They stay in the input even when the
    // kind is Unknown, because offerForDroppedFile goes on to read them as a single save.
    input.bytes = std::move(file.bytes);
    input.kind = found.kind;
    if (found.kind == convert::ImageKind::Unknown)
        input.refusal = str::format(str::kInputRefused, {path.string(), found.found});
    return input;
}

bool needsPakChoice(convert::ImageKind kind) {
    return kind == convert::ImageKind::FourPaks || kind == convert::ImageKind::CombinedSave;
}

// Works in three steps, each of which can stop it: the output's kind is settled from its
// extension, the platform of the input and fourPaks; the bytes are converted in memory; the result
// is committed. Nothing is written before the last step, so a refused kind or conversion leaves an
// existing output as it was.
ToolResult convertImageFile(FileStore& files, const ImageInput& input, const ImageConversion& to) {
    const std::string out = to.out.string();
    const convert::Detection target = convert::outputKind(
        to.out.extension().string(), convert::holdsPlayStationCard(input.kind), to.fourPaks);
    if (target.kind == convert::ImageKind::Unknown)
        return stopped(str::format(str::kOutputRefused, {out, target.found}));
    const convert::Conversion made =
        convert::convertImage(input.bytes, input.kind, target.kind, to.pakSlot);
    if (!made.refusal.empty())
        return stopped(str::format(str::kOutputRefused, {out, made.refusal}));
    if (std::string why = commitToolFile(files, to.out, made.bytes, to.mayReplace); !why.empty())
        return stopped(std::move(why));
    ToolResult result =
        done(str::format(str::kConverted, {input.path.string(), convert::kindName(input.kind), out,
                                           convert::kindName(target.kind)}));
    if (convert::isDatabase(input.kind))
        result.note = str::format(str::kNotesNotCarried, input.path.string());
    return result;
}

ToolResult convertIntoDatabaseFile(FileStore& files, SettingsStore& settings,
                                   const ImageInput& input, std::filesystem::path target,
                                   CardMode mode, int pakSlot) {
    // The extension is appended, not exchanged: in PlayStation mode "card.mcr" becomes
    // "card.mcr.GME". This comes before the conversion so that a refusal, the commit and the
    // stored setting all use the final path.
    if (!db::hasDatabaseExtension(target, mode))
        target += mode == CardMode::PlayStation ? ".GME" : ".N64";
    const convert::Conversion made =
        convert::convertImage(input.bytes, input.kind, databaseKind(mode), pakSlot);
    if (!made.refusal.empty())
        return stopped(str::format(str::kOutputRefused, {target.string(), made.refusal}));
    if (std::string why = commitToolFile(files, target, made.bytes, true); !why.empty())
        return stopped(std::move(why));
    // Done after the commit, so a failed write leaves the mode's current file as it was and does
    // not point the setting to a file that was not written.
    SelectDatabaseFile(settings, mode, target);
    return done({});
}

// ----- Single saves -----

namespace {

// The user of a single-save job a tool runs on a database file: nobody is asked (the paste into
// free blocks and the copy ask nothing), and what the job tells is kept as the tool's text.
class ToldText : public SilentUser {
public:
    Answer showMessage(const Message& message) override {
        text = message.text;
        return SilentUser::showMessage(message);
    }
    std::string text;
};

// Why the tools do not work on this database file (it cannot be read, or it is not of its
// layout's size); empty when they do.
std::string databaseRefusal(FileStore& files, const std::filesystem::path& database,
                            convert::ImageKind kind) {
    ToolFile file = readToolFile(files, database);
    if (!file.ok())
        return std::move(file.error);
    // Only two sizes are told apart here: any kind but GmeDatabase gets the N64 size. The
    // isDatabase test below is therefore needed to refuse a kind that is no database but happens
    // to have that many bytes.
    const std::size_t size =
        kind == convert::ImageKind::GmeDatabase ? db::gme::kFileSize : db::n64file::kFileSize;
    if (!convert::isDatabase(kind) || file.bytes.size() != size)
        return str::format(str::kNotADatabaseFile, convert::kindName(kind));
    return {};
}

CardMode modeOf(convert::ImageKind kind) {
    return convert::holdsPlayStationCard(kind) ? CardMode::PlayStation : CardMode::N64;
}

// Why a copy from a database file gave no save: a position without one is told with the
// position, as the tools number their arguments; anything else as the job told it.
std::string copyRefusal(const TransferOutcome& outcome, const ToldText& told, int position) {
    // A job that stopped without a message is told the same way as an empty position, so the
    // tool's text is not left blank. Position 3 without a save gives kNoSaveAtPosition with "3".
    if (outcome.refusalText == str::kNullGameSelected || told.text.empty())
        return str::format(str::kNoSaveAtPosition, std::to_string(position));
    return told.text;
}

} // namespace

ToolResult exportSaveFile(FileStore& files, const std::filesystem::path& database,
                          convert::ImageKind kind, int position, const std::filesystem::path& out,
                          bool mayReplace) {
    if (std::string why = databaseRefusal(files, database, kind); !why.empty())
        return stopped(std::move(why));
    ToldText told;
    // The same ToldText serves the medium and the export, so a message from either one ends up
    // where copyRefusal looks. Access::Read is enough, as the database is only copied from.
    FileMedium medium(FileSide{files, database, modeOf(kind), told},
                      db::DatabaseFile::Access::Read);
    const CardSaveExport exported =
        ExportSave(medium, told, files, position, out,
                   mayReplace ? ExistingFile::Replace : ExistingFile::Refuse);
    if (exported.written())
        return done(str::format(str::kSaveExported, out.string()));
    if (!exported.fileRefusal.empty())
        return stopped(exported.fileRefusal);
    return stopped(copyRefusal(exported.outcome, told, position));
}

// Checks and copies much as exportSaveFile does, but keeps the save in memory and derives the name
// from its bytes. The failures tested here give an empty name without their reason.
std::string rawSaveExportName(FileStore& files, const std::filesystem::path& database,
                              convert::ImageKind kind, int position) {
    if (!databaseRefusal(files, database, kind).empty())
        return {};
    ToldText told;
    FileMedium medium(FileSide{files, database, modeOf(kind), told},
                      db::DatabaseFile::Access::Read);
    SaveClipboard save;
    if (!CopySave(medium, told, save, position).done())
        return {};
    return convert::rawSaveFileName(saveFileBytes(save, true),
                                    kind == convert::ImageKind::GmeDatabase);
}

ToolResult importSaveFile(FileStore& files, const std::filesystem::path& database,
                          convert::ImageKind kind, const std::filesystem::path& saveFile) {
    if (std::string why = databaseRefusal(files, database, kind); !why.empty())
        return stopped(std::move(why));
    ToolFile file = readToolFile(files, saveFile);
    if (!file.ok())
        return stopped(std::move(file.error));
    const bool playStation = kind == convert::ImageKind::GmeDatabase;
    const convert::SaveFileReading reading =
        convert::readSaveFile(file.bytes, saveFile.filename().string(), playStation);
    if (!reading.ok())
        return stopped(reading.refusal);
    // The reading says which platform the save turned out to be for, which can differ from the one
    // asked for. An N64 note meant for a .GME file has playStation true against
    // reading.playStation false and stops with kNoteIntoGmeFile.
    if (reading.playStation != playStation)
        return stopped(std::string(
            str::text(reading.playStation ? str::kPsSaveIntoN64File : str::kNoteIntoGmeFile)));
    const std::optional<SaveClipboard> save = clipboardFromSaveFile(reading.save, modeOf(kind));
    if (!save)
        return stopped(str::format(str::kNotASaveFile, std::to_string(file.bytes.size())));
    // Placed as a paste into the file's free blocks or pages, recorded as an import.
    ToldText told;
    FileMedium medium(FileSide{files, database, modeOf(kind), told});
    if (!PasteSave(medium, told, *save, 0, ChangeKind::Import).done())
        return stopped(told.text);
    return done(str::format(str::kSaveImported, {saveFile.string(), database.string()}));
}

// ----- Check and repair -----

CheckReport checkDatabaseFile(FileStore& files, const std::filesystem::path& path,
                              convert::ImageKind kind) {
    ToolFile file = readToolFile(files, path);
    if (!file.ok())
        return CheckReport{std::move(file.error), {}, {}};
    return CheckReport{
        {}, convert::checkDatabase(file.bytes, kind), convert::headerNotes(file.bytes, kind)};
}

int currentFileFindings(FileStore& files, SettingsStore& settings, CardMode mode) {
    const std::filesystem::path path = db::DatabasePath(settings, mode);
    if (path.empty() || !db::hasDatabaseExtension(path, mode))
        return 0;
    const CheckReport report = checkDatabaseFile(files, path, databaseKind(mode));
    // Header notes are left out of the count. A result of 0 covers both a file without findings
    // and one that could not be read; checkDatabaseFile tells the two apart.
    return report.error.empty() ? int(report.findings.size()) : 0;
}

// Computes the repaired bytes without writing anything. The bytes as read go along in the plan,
// because commitRepair compares them with the file before it writes.
RepairPlan planRepair(FileStore& files, const std::filesystem::path& path,
                      convert::ImageKind kind) {
    ToolFile file = readToolFile(files, path);
    if (!file.ok())
        return RepairPlan{std::move(file.error), {}, 0, {}, {}};
    convert::RepairResult repair = convert::repairDatabase(file.bytes, kind);
    return RepairPlan{{},
                      std::move(repair.unrepairable),
                      repair.repaired,
                      std::move(repair.bytes),
                      std::move(file.bytes)};
}

// Commits plan.bytes as given and looks at neither error nor unrepairable, so the caller must have
// checked both. A file changed since planRepair stops it with the ChangedSince text, and a new
// plan is needed then.
ToolResult commitRepair(FileStore& files, const std::filesystem::path& path,
                        const RepairPlan& plan) {
    if (std::string why = commitFileChange(files, path, plan.read, plan.bytes,
                                           ChangeNote{ChangeKind::Repair, std::nullopt});
        !why.empty())
        return stopped(std::move(why));
    return done(str::format(str::kRepaired, {path.string(), std::to_string(plan.repaired)}));
}

// ----- Dropped files -----

bool isSaveFileName(const std::filesystem::path& path) {
    const std::string extension = lowerExtension(path);
    for (const char* name :
         {".mcs", ".ps1", ".psx", ".mcb", ".mcx", ".pda", ".psv", ".note", ".raw", ".srm", ""})
        if (extension == name)
            return true;
    return false;
}

bool isWholeCardFileName(const std::filesystem::path& path) {
    const std::string extension = lowerExtension(path);
    for (const char* name : {".gme", ".n64", ".mcr", ".mcd", ".mc", ".bin", ".ddf", ".vm1", ".vmp",
                             ".sav", ".mpk", ".pak", ".cpk"})
        if (extension == name)
            return true;
    return false;
}

DropOffer offerForDroppedFile(FileStore& files, const std::filesystem::path& path,
                              const std::filesystem::path& currentFile, CardMode mode) {
    DropOffer offer;
    offer.input = readImage(files, path);
    // A file that could not be read has a refusal and no bytes, so it skips the single-save
    // attempt below and keeps the file error's text as its refusal.
    if (offer.input.kind == convert::ImageKind::Unknown) {
        // Not a whole image: a single save of any form, told by its bytes. A file read as
        // neither is refused with what its name suggested it to be.
        if (!offer.input.bytes.empty() || offer.input.refusal.empty()) {
            const convert::SaveFileReading save = convert::readSaveFile(
                offer.input.bytes, path.filename().string(), mode == CardMode::PlayStation);
            if (save.ok()) {
                offer.kind = DropOffer::Kind::Import;
                offer.question =
                    str::format(str::kImportDroppedQuestion, {path.string(), currentFile.string()});
                return offer;
            }
            // The name decides only whose refusal is shown: "x.mcs" gets the reason from
            // readSaveFile, "x.mcr" the one from readImage.
            if (isSaveFileName(path)) {
                offer.refusal = path.string() + ": " + save.refusal;
                return offer;
            }
        }
        offer.refusal = offer.input.refusal;
        return offer;
    }
    const convert::ImageKind kind = offer.input.kind;
    // The second test compares two yes-or-no answers: a PlayStation card dropped in N64 mode gives
    // true against false and is refused. A database file is refused here whatever its platform.
    if (convert::isDatabase(kind) ||
        convert::holdsPlayStationCard(kind) != (mode == CardMode::PlayStation)) {
        offer.refusal =
            str::format(str::kDroppedOtherPlatform, {path.string(), convert::kindName(kind)});
        return offer;
    }
    offer.kind = DropOffer::Kind::Convert;
    offer.question =
        str::format(str::kConvertDroppedQuestion, {path.string(), convert::kindName(kind)});
    return offer;
}

} // namespace ombrel::ops
