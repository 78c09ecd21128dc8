#pragma once
// Copying one save of a medium (the card or a database file) into the SaveClipboard: a
// PlayStation save with the medium's frame 0, its blocks in chain order and their directory
// frames; an N64 note with its pages in chain order, their page numbers and its note table entry.
#include "ops/SaveClipboard.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "platform/UserInteraction.h"
#include <string>
#include <vector>

namespace ombrel::ops {

// What the progress text says: the copy of Copy, or the copy a delete makes first.
enum class CopyPurpose {
    Copy,            // "Copying ..."
    Delete,          // "Deleting ..." (PlayStation delete)
    PrepareUndelete, // "Preparing for Undelete ..." (N64 delete)
};

// Positions as the listings number them: PlayStation list position 1..15 (any block of a save
// copies the whole save), N64 note number 1..16. Position 0 (nothing, or the file item) and 255
// (nothing selected in the file panel) do nothing. A position outside a save is refused with the
// "NULL game" text and leaves the clipboard as it was. Otherwise the clipboard's old contents go
// once the copy starts; a copy that stops, or whose medium cannot be opened, leaves it holding
// nothing that can be pasted.
//
// listed (when given): the blocks, in chain order, the medium's listing shows for the save at the
// position (ops::listedSaveBlocks). A PlayStation copy then reads frame 0 and the directory
// frames of those blocks alone, not the whole directory; when those frames no longer describe
// that chain (the card was changed since it was listed), the directory is read after all.
TransferOutcome CopySave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                         int position, CopyPurpose purpose = CopyPurpose::Copy,
                         const std::vector<int>& listed = {});

// Where a copied save was found: its PlayStation blocks in chain order, or the pak tables its
// note was found in.
struct SaveLocation {
    std::vector<int> blocks;
    PakTables pak;
};

// The same on a medium already opened (the delete copies so before it frees the save); found
// (when given) says where the save was.
TransferOutcome copyFromOpenMedium(SaveMedium& medium, UserInteraction& user,
                                   SaveClipboard& clipboard, int position, CopyPurpose purpose,
                                   SaveLocation* found = nullptr,
                                   const std::vector<int>& listed = {});

// The title of the clipboard's save as the listings show it; empty when it holds none.
std::string savedTitle(const SaveClipboard& clipboard);

} // namespace ombrel::ops
