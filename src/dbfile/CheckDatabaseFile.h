#pragma once
// The check every file-side transfer starts with: the current database file has a name and
// exists. Failures are told to the user; the caller then stops without a further message.
#include "platform/CardMode.h"
#include "platform/UserInteraction.h"
#include <filesystem>

namespace ombrel::db {

bool CheckDatabaseFile(const std::filesystem::path& path, CardMode mode, UserInteraction& user);

} // namespace ombrel::db
