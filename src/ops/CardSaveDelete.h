#pragma once
// Deleting one save on the card, and bringing the last one back.
//
// The delete asks first, copies the save into the SaveClipboard (so that the progress says
// "Deleting ..." or "Preparing for Undelete ..."), records what Undelete needs, then frees the
// save: a PlayStation save's directory frames are marked deleted (states keep their low nibble,
// links stay), an N64 note's pages are freed in the inode table and its entry is marked unused.
// On a damaged pak only the pages no other note's chain holds are freed. After a delete the
// clipboard's save can no longer be pasted.
//
// Undelete writes the recorded bytes back onto the card, but only onto the card and card mode
// they were recorded from: the record carries the card mode and the fingerprint the card had
// after the delete.
#include "ops/TransferOutcome.h"
#include "ops/CheckedCard.h"
#include "ops/SaveClipboard.h"
#include "ops/UndeleteRecord.h"

namespace ombrel::ops {

// Fills the record from the card: byte 0 and byte 127 of frames 0..15 (PlayStation), or pages 1,
// 3 and 4 whole (N64), with side, card mode and the card's present fingerprint. False when a
// frame could not be read. The record is not yet marked available.
bool RecordUndelete(CheckedCard& card, const Reader& reader, UndeleteRecord& record);

// Frees the save at `position` (as CopySave numbers it). Nothing happens for a position outside
// a save.
TransferOutcome DeleteSave(CheckedCard& card, OperationContext& context, int position);

// The whole delete of the card panel: the question, the copy, the record, the delete. The
// record is replaced (and marked available) only by a delete that went through.
TransferOutcome DeleteSaveOnCard(OperationContext& context, SaveClipboard& clipboard,
                                     UndeleteRecord& record, int position);

// Undelete of a delete made on the card. Refused, with the reason told, when the reader holds a
// card of the other mode, no card, or (once the user gave up inserting the same card) another
// card. Does nothing for a record of the file side or none. A record that was written back is
// marked no longer available.
TransferOutcome UndeleteOnCard(OperationContext& context, UndeleteRecord& record);

} // namespace ombrel::ops
