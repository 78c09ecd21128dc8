#pragma once
// Pasting the save of the SaveClipboard onto a medium: the card in the reader or a database file.
//
// PlayStation: onto the save listed at the position (its blocks must be at least as many as the
// copied save's, which is checked before the overwrite question), or, when the position is not
// part of a save (free, a "Null" entry, a position that names no block, 0 or the file item),
// into the medium's free blocks in ascending order. N64: into the first free pages and the first
// unused note entry; the position is not used. A save already there (the same title frame, or
// the same first page) is refused, as is a clipboard without a complete save of the mode.
//
// The writes go in an order that an interruption cannot turn into a listed save over
// half-written blocks: the data first, then the directory (PlayStation: each directory frame in
// its final form, the save's first block's last, then an overwritten save's leftover blocks
// freed; N64: inode table, its copy, then the note table). On the card a paste into free blocks
// or pages that stops while its data is being written leaves the directory as it was; a file
// takes the whole paste at its commit or nothing.
#include "ops/SaveClipboard.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "platform/UserInteraction.h"

namespace ombrel::ops {

// Position 255 (nothing selected in the file panel) does nothing. kind: what the change is
// recorded as (a save file placed into a database file is an import).
TransferOutcome PasteSave(SaveMedium& medium, UserInteraction& user, const SaveClipboard& clipboard,
                          int position, ChangeKind kind = ChangeKind::Paste);

} // namespace ombrel::ops
