#pragma once
// Deleting a save from the current database file, with what Undelete needs to take it back.
//
// The delete sequence asks first ("Are you sure you want  to DELETE the game save  in the Right
// Panel ..."), then, in one commit of the file: copies the save into the clipboard (which then
// cannot be pasted), records the file's header and directory bytes (PlayStation) or its inode
// and note tables (N64) and its notes area, clears the notes of the save (PlayStation: the slots
// of its blocks; N64: its slot, the later notes moving up one slot) and frees the save. A
// PlayStation block keeps its kind and old link in its directory frame, which is what lets
// Undelete bring the chain back; an N64 note frees only the pages no other note's chain holds.
#include "ops/FileSide.h"
#include "ops/SaveClipboard.h"
#include "ops/UndeleteRecord.h"
#include "platform/Bytes.h"

namespace ombrel::ops {

enum class DeleteResult {
    Deleted,   // the record is filled and available; the clipboard holds the save, not pasteable
    Cancelled, // the question answered Cancel, or nothing to delete at the position
    Refused,   // told: nothing saved there, or the totals line selected
    Failed,    // the file could not be read or written; told, the file as it was
};

// position as the file panel numbers it; totalsLine: the N64 totals line (a top-level item
// beside the file item) is selected, which is refused with "You can't select ALL the games !".
DeleteResult DeleteFromFile(const FileSide& side, int position, bool totalsLine,
                            SaveClipboard& clipboard, UndeleteRecord& record);

// The parts on the file's bytes (the whole layout of the mode), for the sequence above.
// What Undelete needs, taken before the delete changes anything.
void recordFileUndelete(ConstBytes file, const FileSide& side, UndeleteRecord& record);
// Frees the save at position (its notes untouched). False when the position holds no save.
bool DeleteInFile(Bytes file, CardMode mode, int position);
// Clears the notes of the save at position, as the delete does.
void clearNotesOfSave(Bytes file, CardMode mode, int position);

} // namespace ombrel::ops
