#pragma once
// Copying one save of the current database file into the clipboard: on the PlayStation side the
// save one of whose blocks is listed at a position of the file panel, all its blocks in chain
// order with their directory frames; on the N64 side note number `position`, its pages in chain
// order, their page numbers and its note table entry.
#include "ops/FileSide.h"
#include "ops/SaveClipboard.h"
#include "platform/Bytes.h"

namespace ombrel::ops {

enum class CopyResult { NotCopied = 0, Copied = 1 };

// Copies the save at position of a database file's bytes (the whole layout of the side's mode):
// the copy the file delete makes before it frees the save.
CopyResult copyFileSave(ConstBytes file, CardMode mode, int position, SaveClipboard& clipboard,
                        UserInteraction& user);

} // namespace ombrel::ops
