#include "ops/DatabaseFileChoice.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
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

void SelectDatabaseFile(SettingsStore& settings, CardMode mode, const std::filesystem::path& path) {
    const bool n64 = mode == CardMode::N64;
    const db::PathParts parts = db::splitPath(path);
    settings.setString(n64 ? settings::kDbPath64 : settings::kDbPath, parts.folder);
    settings.setString(n64 ? settings::kDbName64 : settings::kDbName,
                       parts.baseName + parts.extension);
}

NewFileResult CreateNewDatabaseFile(const std::filesystem::path& path, CardMode mode,
                                    UserInteraction& user) {
    if (db::splitPath(path).baseName.empty()) {
        tell(user, std::string(str::text(str::kInputFilename)), MessageIcon::Question);
        return NewFileResult::Refused;
    }
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        tell(user, str::format(str::kAlreadyExists, path.string()), MessageIcon::Warning);
        return NewFileResult::Refused;
    }
    const bool created = mode == CardMode::N64 ? CreateN64File(path) : db::gme::CreateGmeFile(path);
    return created ? NewFileResult::Created : NewFileResult::Failed;
}

} // namespace ombrel::ops
