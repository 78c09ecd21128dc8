#pragma once
// Choosing the current database file of a card mode and creating a new, empty one.
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>

namespace ombrel::ops {

// The card mode whose files carry the path's extension: N64 for ".N64" in any case, PlayStation
// for everything else (whose listing then tells the user about a wrong extension).
CardMode cardModeOfFile(const std::filesystem::path& path);

// Whether path carries the extension of the mode's files (".GME" or ".N64", in any case). A path
// that does not is told to the user with the mode's not-found warning.
bool acceptDatabaseExtension(const std::filesystem::path& path, CardMode mode,
                             UserInteraction& user);

// Makes path the mode's current file: its folder (with the closing '/') and its name, as given.
void SelectDatabaseFile(SettingsStore& settings, CardMode mode, const std::filesystem::path& path);

enum class NewFileResult { Created, Refused, Failed };

// Commits a new, empty database file of the mode at path. An empty base name and an existing
// file (or folder) are refused with their messages; an existing file is never overwritten. A
// failed commit is told with a message naming the file and leaves nothing behind.
NewFileResult CreateNewDatabaseFile(FileStore& store, const std::filesystem::path& path,
                                    CardMode mode, UserInteraction& user);

// Commits a new, empty database file of the mode at path, replacing a file of that name (a backup
// that was cancelled leaves such a file behind). The error when it could not be committed.
[[nodiscard]] std::optional<FileError>
RecreateDatabaseFile(FileStore& store, const std::filesystem::path& path, CardMode mode);

} // namespace ombrel::ops
