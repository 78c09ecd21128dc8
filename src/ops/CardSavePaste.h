#pragma once
// Pasting the save of the SaveClipboard onto the card in the reader.
//
// PlayStation: onto the save listed at the position (after the overwrite question; the target
// must have at least as many blocks), or, when the position is not part of a save (free, a
// "Null" entry, a position that names no block, or 0), into the card's free blocks in ascending
// order. N64: into the first free pages and the first unused note entry; the position is not
// used. A save already on the card (the same title frame, or the same first page) is refused.
//
// The card is written in an order that an interruption cannot turn into a listed save over
// half-written blocks: the data first, then the directory (PlayStation: each directory frame in
// its final form, the save's first block's last, and after an overwrite the leftover blocks
// freed; N64: inode table, its copy, then the note table). A paste into free blocks or pages
// that stops while its data is being written leaves the directory as it was.
#include "ops/TransferOutcome.h"
#include "ops/CheckedCard.h"
#include "ops/SaveClipboard.h"

namespace ombrel::ops {

TransferOutcome PasteSave(OperationContext& context, const SaveClipboard& clipboard,
                              int position);

} // namespace ombrel::ops
