#pragma once
// Pasting the clipboard's save into the current database file. PlayStation: over the save
// listed at a position (after the overwrite question), or into the file's free blocks when the
// position is free, names no block or is the file item itself. N64: into free pages and the
// first unused note entry, whatever the position. The header mirrors, directory frames and
// checksums (PlayStation) or the inode table, its copy and the note table (N64) are made for
// the blocks or pages written; notes are not moved. The whole change is one commit.
#include "ops/FileSide.h"
#include "ops/SaveClipboard.h"

namespace ombrel::ops {

enum class PasteResult {
    Pasted,
    NothingToPaste, // the clipboard holds no complete save of the mode; told, nothing written
    Refused,        // the same game already there, not enough room, 16 notes; told
    Cancelled,      // the overwrite question answered Cancel
    Failed,         // the file could not be read or written; told, the file as it was
};

// Nothing at all for position 255 (nothing selected). The file is re-listed afterwards in every
// case but Cancelled and nothing at all.
PasteResult PasteIntoFile(const FileSide& side, int position, const SaveClipboard& clipboard);

} // namespace ombrel::ops
