#pragma once
// Copying one save from the card in the reader into the SaveClipboard: a PlayStation save with
// the card's frame 0, its blocks in chain order and their directory frames; an N64 note with its
// pages in chain order, their page numbers and its note table entry.
#include "ops/CardTransferOutcome.h"
#include "ops/CheckedCard.h"
#include "ops/SaveClipboard.h"

namespace ombrel::ops {

// What the progress text says: the copy of Copy, or the copy a delete makes first.
enum class CopyPurpose {
    Copy,            // "Copying ..."
    Delete,          // "Deleting ..." (PlayStation delete)
    PrepareUndelete, // "Preparing for Undelete ..." (N64 delete)
};

// Copies the save listed at `position` (PlayStation: list position 1..15, as the card listing
// numbers its rows; N64: note number 1..16). Position 0 (nothing selected) does nothing; a
// position outside a save is refused with the "NULL game" text. The clipboard is marked as holding
// a save once the copy starts; a copy that stops leaves it holding nothing that can be pasted.
CardTransferOutcome CopySave(OperationContext& context, SaveClipboard& clipboard, int position,
                             CopyPurpose purpose = CopyPurpose::Copy);

// The same on a card whose fingerprint has been taken (the delete runs its copy so).
CardTransferOutcome CopySave(CheckedCard& card, OperationContext& context, SaveClipboard& clipboard,
                             int position, CopyPurpose purpose);

} // namespace ombrel::ops
