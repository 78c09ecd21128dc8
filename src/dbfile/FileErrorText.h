#pragma once
// What the user is told when a database file could not be read or written: a message that
// names the file and says what went wrong.
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <string>

namespace ombrel::db {

std::string fileErrorText(const FileError& error);

// Shows fileErrorText in a message box: caption "Ombrel", OK, warning icon.
void tellFileError(UserInteraction& user, const FileError& error);

} // namespace ombrel::db
