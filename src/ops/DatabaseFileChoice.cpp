/*
 * Picks the current database file of a card mode and creates empty ones. SelectDatabaseFile only
 * stores the path in the settings of the mode; it neither opens nor checks the file.
 * CreateNewDatabaseFile makes the checks and tells the user what went wrong, but leaves the
 * creation itself to RecreateDatabaseFile, which checks nothing and shows no message.
 */
#include "ops/DatabaseFileChoice.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "ops/FileMessages.h"
#include "res/StringTable.h"

namespace ombrel::ops {

namespace {

Answer tell(UserInteraction& user, std::string text, MessageIcon icon) {
    return user.showMessage(
        Message{std::string(str::text(str::kProgramTitle)), std::move(text), Buttons::Ok, icon});
}

} // namespace

CardMode cardModeOfFile(const std::filesystem::path& path) {
    return db::hasDatabaseExtension(path, CardMode::N64) ? CardMode::N64 : CardMode::PlayStation;
}

bool acceptDatabaseExtension(const std::filesystem::path& path, CardMode mode,
                             UserInteraction& user) {
    if (db::hasDatabaseExtension(path, mode))
        return true;
    tell(user,
         std::string(str::text(mode == CardMode::N64 ? str::kN64NotFound : str::kGmeNotFound)),
         MessageIcon::Warning);
    return false;
}

void SelectDatabaseFile(SettingsStore& settings, CardMode mode, const std::filesystem::path& path) {
    const bool n64 = mode == CardMode::N64;
    const db::PathParts parts = db::splitPath(path);
    // Each mode has its own pair of keys, so choosing an N64 file leaves the PlayStation choice in
    // place.
    settings.setString(n64 ? settings::kDbPath64 : settings::kDbPath, parts.folder);
    settings.setString(n64 ? settings::kDbName64 : settings::kDbName,
                       parts.baseName + parts.extension);
}

NewFileResult CreateNewDatabaseFile(FileStore& store, const std::filesystem::path& path,
                                    CardMode mode, UserInteraction& user) {
    if (db::splitPath(path).baseName.empty()) {
        tell(user, std::string(str::text(str::kInputFilename)), MessageIcon::Question);
        return NewFileResult::Refused;
    }
    // Everything but Missing is refused, so a folder of that name counts as well as a file. This
    // has to come before RecreateDatabaseFile, which would replace an existing file.
    if (store.kind(path) != FileKind::Missing) {
        tell(user, str::format(str::kAlreadyExists, path.string()), MessageIcon::Warning);
        return NewFileResult::Refused;
    }
    if (const std::optional<FileError> error = RecreateDatabaseFile(store, path, mode)) {
        tellFileError(user, *error);
        return NewFileResult::Failed;
    }
    return NewFileResult::Created;
}

std::optional<FileError> RecreateDatabaseFile(FileStore& store, const std::filesystem::path& path,
                                              CardMode mode) {
    return mode == CardMode::N64 ? CreateN64File(store, path) : db::gme::CreateGmeFile(store, path);
}

} // namespace ombrel::ops
