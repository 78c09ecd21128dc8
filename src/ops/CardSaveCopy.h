#pragma once
// Copying one save from the card in the reader into the SaveClipboard: a PlayStation save with
// the card's frame 0, its blocks in chain order and their directory frames; an N64 note with its
// pages in chain order, their page numbers and its note table entry.
#include "ops/TransferOutcome.h"
#include "ops/CheckedCard.h"
#include "ops/SaveClipboard.h"
#include "ops/SaveCopy.h"

namespace ombrel::ops {

// Copies the save at position (as CopySave numbers it) on a card whose fingerprint has been
// taken: the delete runs its copy so.
TransferOutcome CopySave(CheckedCard& card, OperationContext& context, SaveClipboard& clipboard,
                             int position, CopyPurpose purpose);

} // namespace ombrel::ops
