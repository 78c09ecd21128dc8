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

// The file is checked and read first (what fails is told). A position that names no save (0,
// 255, a free block, a block no save's chain reaches, an N64 note whose first page is outside
// 5..127) is refused with "Sorry! Your selected item contains NULL game..." and leaves the
// clipboard as it was. Otherwise the clipboard's old contents go and it holds the save.
// A PlayStation file that cannot be read leaves the clipboard with length 0: nothing to paste.
CopyResult CopyFromFile(const FileSide& side, int position, SaveClipboard& clipboard);

// The same on bytes already read (the whole layout of the side's mode): the copy the file delete
// makes before it frees the save.
CopyResult copyFileSave(ConstBytes file, CardMode mode, int position, SaveClipboard& clipboard,
                        UserInteraction& user);

} // namespace ombrel::ops
