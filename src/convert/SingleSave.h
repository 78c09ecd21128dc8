#pragma once
// Single saves taken out of and placed into database images held in memory, as Split into
// Per-Game Cards and Merge Cards build them (convert/HeldSaves). A database file kept on disk
// has its saves copied and pasted through the single-save jobs over the file (ops/FileMedium).
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::convert {

enum class SaveForm {
    WithDirectory, // .mcs: the first block's directory frame first; .note: the note entry first
    Raw,           // the blocks or pages only
};

struct SaveResult {
    std::vector<Byte> bytes; // the save file, or the changed database file
    std::string refusal;     // why nothing was made; empty when done
};

// The save at a listing position of a database file (as the file listing numbers its entries,
// first entry 1): PlayStation, the save whose block is listed there, all its blocks in chain
// order; N64, note number `position`.
SaveResult exportSave(ConstBytes database, ImageKind kind, int position, SaveForm form);
// Places a save in .mcs (PlayStation) or .note (N64) form, as a card or database file gave it,
// into a database image as a paste into free blocks or pages does, with the same refusals: the
// same game already there, not enough room, all 16 notes used. Directory frames, links,
// checksums and header mirrors (PlayStation), or the inode chain, its copy and the note entry
// (N64) are made for the blocks or pages the save lands on. A note keeps its entry's byte 12.
// Notes of the database file are not touched. Its bytes are not looked into. Without
// sameGameCheck a save that is the same game as one already there is placed too, as saves that
// sat on one card together are.
SaveResult placeSave(ConstBytes database, ImageKind kind, ConstBytes save, bool sameGameCheck);

} // namespace ombrel::convert
