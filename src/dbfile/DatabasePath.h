#pragma once
// The current database file of a card mode: a folder setting and a file-name setting, read anew
// for every use.
#include "platform/CardMode.h"
#include "platform/SettingsStore.h"
#include <filesystem>
#include <string>

namespace ombrel::db {

// The folder setting followed by the name setting of the mode ("DBPath" + "DBName", or
// "DBPath64" + "DBName64" in N64 mode). A folder without its closing '/' gets one.
std::filesystem::path DatabasePath(const SettingsStore& settings, CardMode mode);

// A path split the way the file commands name its parts: the folder (with its closing '/'), the
// base name and the extension (with its dot). A name that starts with its only dot, like ".GME",
// is all extension and has an empty base name.
struct PathParts {
    std::string folder;
    std::string baseName;
    std::string extension;
};
PathParts splitPath(const std::filesystem::path& path);

// The extension of the mode's database files: ".GME" or ".N64".
std::string databaseExtension(CardMode mode);
// True when the path's extension is the mode's, whatever its case.
bool hasDatabaseExtension(const std::filesystem::path& path, CardMode mode);

} // namespace ombrel::db
