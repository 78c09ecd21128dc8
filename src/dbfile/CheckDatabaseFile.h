#pragma once
// The check every file-side transfer starts with: the current database file has a name and
// exists as a file (a folder of that name is told as such). Failures are told to the user; the
// caller then stops without a further message.
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>

namespace ombrel::db {

bool CheckDatabaseFile(FileStore& store, const std::filesystem::path& path, CardMode mode,
                       UserInteraction& user);

} // namespace ombrel::db
