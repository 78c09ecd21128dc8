/*
 * Turns a database file named at start-up into the stored current file of its mode and makes the
 * two data folders. The extension alone decides the mode; nothing here opens the file or checks
 * that it exists.
 */
#include "ops/CommandLineFile.h"
#include "dbfile/DatabasePath.h"

namespace ombrel::ops {

bool takeCommandLineFile(SettingsStore& settings, const std::filesystem::path& file) {
    if (file.empty())
        return false;
    CardMode mode;
    if (db::hasDatabaseExtension(file, CardMode::PlayStation))
        mode = CardMode::PlayStation;
    else if (db::hasDatabaseExtension(file, CardMode::N64))
        mode = CardMode::N64;
    else
        return false;
    const bool n64 = mode == CardMode::N64;
    // Made absolute first, so that the stored folder does not depend on the working directory of a
    // later run.
    const db::PathParts parts = db::splitPath(std::filesystem::absolute(file));
    settings.setString(n64 ? settings::kDbPath64 : settings::kDbPath, parts.folder);
    settings.setString(n64 ? settings::kDbName64 : settings::kDbName,
                       parts.baseName + db::databaseExtension(mode));
    return true;
}

std::optional<FileError> createDataFolders(FileStore& files, const std::filesystem::path& base) {
    for (const char* folder : {"DBase", "DBase64"})
        if (auto error = files.makeFolder(base / folder))
            return error;
    return std::nullopt;
}

} // namespace ombrel::ops
