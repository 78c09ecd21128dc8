/*
 * Loads a database file once its check passes and commits its changed bytes, so a transfer edits a
 * copy in memory between openFileSide and commitFileSide.
 */
#include "ops/FileSide.h"
#include "dbfile/CheckDatabaseFile.h"
#include "dbfile/FileErrorText.h"
#include "ops/FrameCheck.h"

namespace ombrel::ops {

std::optional<db::DatabaseFile> openFileSide(const FileSide& side) {
    // No message is sent here for a failed check, because CheckDatabaseFile is handed the user
    // itself.
    if (!db::CheckDatabaseFile(side.store, side.path, side.mode, side.user))
        return std::nullopt;
    db::DatabaseFile file(side.path, side.mode);
    if (const auto error = file.load(side.store)) {
        db::tellFileError(side.user, *error);
        return std::nullopt;
    }
    return file;
}

bool commitFileSide(const FileSide& side, const db::DatabaseFile& file) {
    if (const auto error = file.commit(side.store)) {
        db::tellFileError(side.user, *error);
        return false;
    }
    return true;
}

void tellFileSide(const FileSide& side, int textId, MessageIcon icon) {
    ask(side.user, textId, Buttons::Ok, icon);
}

} // namespace ombrel::ops
