#pragma once
// The check every file-side transfer starts with: the current database file has a name and
// exists as a file. What is found is given back; the operation tells the user.
#include "platform/FileStore.h"
#include <filesystem>

namespace ombrel::db {

enum class DatabaseFileFound {
    File,     // there, as a file
    NoName,   // the path names no file (no base name)
    IsFolder,   // a folder of that name
    NotRegular, // something of that name that is neither a file nor a folder
    Missing,    // nothing of that name
};

DatabaseFileFound findDatabaseFile(FileStore& store, const std::filesystem::path& path);

} // namespace ombrel::db
