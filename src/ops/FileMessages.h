#pragma once
// What the user is told about database files: a file that could not be read or written (a
// message that names the file and says what went wrong), and the check every file-side
// operation starts with (the file has a name and is there).
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>
#include <string>

namespace ombrel::history {
struct StepOutcome;
}

namespace ombrel::ops {

std::string fileErrorText(const FileError& error);

// What an undo or redo tells: its text, then why the file it was to write could not be written.
std::string outcomeText(const history::StepOutcome& outcome);

// Shows fileErrorText in a message box: caption "Ombrel", OK, warning icon.
void tellFileError(UserInteraction& user, const FileError& error);

// The current database file of the mode has a name and exists as a file. Otherwise the user is
// told ("Please input a filename!", the file of the mode not found, or a folder of that name)
// and the result is false; the caller then stops without a further message.
[[nodiscard]] bool CheckDatabaseFile(FileStore& store, const std::filesystem::path& path,
                                     CardMode mode, UserInteraction& user);

} // namespace ombrel::ops
