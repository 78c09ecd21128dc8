#pragma once
// Deleting one save from a medium (the card or a database file), and bringing the last one back.
//
// The delete asks first (the medium's own question), copies the save into a clipboard of its own
// (so that the card's progress says "Deleting ..." or "Preparing for Undelete ..."), takes the
// before-image of what it will overwrite as the undelete record, then frees the save: a
// PlayStation save's directory frames are marked deleted (states keep their low nibble, links
// stay, which is what lets Undelete bring the chain back), an N64 note's pages are freed in the
// inode table and its entry marked unused; on a damaged pak only the pages no other note's chain
// holds are freed. A file also clears the save's notes, and takes the whole delete at one commit.
// Once the delete went through, the clipboard holds the deleted save, which can no longer be
// pasted, and the record is replaced.
//
// Undelete writes the record back, but only onto the side, card mode and file or card it was
// taken from. A refusal is told and keeps the record, so it can still be used once the right
// file or card is back.
#include "ops/SaveClipboard.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "ops/UndeleteRecord.h"
#include "platform/UserInteraction.h"
#include <vector>

namespace ombrel::ops {

// What is selected for a delete: a save's entry, or the totals line of an N64 file listing (a
// top-level item beside the file item), which is refused with "You can't select ALL the games !".
enum class DeleteTarget { Entry, TotalsLine };

// Positions as CopySave numbers them; 0 and 255 (nothing selected) do nothing once the question
// was asked. listed: the save's blocks as the medium's listing shows them, as CopySave takes them.
TransferOutcome DeleteSave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                           UndeleteRecord& record, int position,
                           DeleteTarget target = DeleteTarget::Entry,
                           const std::vector<int>& listed = {});

// Undelete on the medium of the record's side. Nothing for no record, or one of the other side.
TransferOutcome Undelete(SaveMedium& medium, UserInteraction& user, UndeleteRecord& record);

} // namespace ombrel::ops
