#pragma once
// Taking back the last delete made in a database file: the recorded header and directory bytes
// (PlayStation) or inode and note tables (N64) and the notes area go back into the file, in one
// commit. Only onto the file and card mode the delete was made in: after the current file or the
// card mode changed, Undelete is refused with a message that says so and nothing is written.
#include "ops/FileSide.h"
#include "ops/UndeleteRecord.h"

namespace ombrel::ops {

enum class UndeleteResult {
    Undeleted,
    Refused, // another file or card mode than the record's, or no record; told
    Failed,  // the file could not be read or written; told, the file as it was
};

// Whether a record taken on `recordedMode` may be applied while the reader serves `currentMode`;
// tells the refusal when not. Both sides use it.
bool undeleteModeMatches(const UndeleteRecord& record, CardMode currentMode, UserInteraction& user);

// The file cases of Undelete: the record must come from a delete in side's file.
UndeleteResult UndeleteInFile(const FileSide& side, const UndeleteRecord& record);

} // namespace ombrel::ops
