#pragma once
// Reading the saves of a .N64 database file from its bytes: the pak tables of the pak image
// inside it, and the note slots of the listed saves.
#include "card/PakTables.h"
#include "dbfile/NoteSlot.h"
#include "platform/Bytes.h"

namespace ombrel {

// Builds tables (with free pages) from the note table and inode table of the file's pak image,
// and keeps the two tables in directory. Bytes past the end of a short file read as zeros.
void ScanN64File(ConstBytes file, PakTables& tables, PakDirectory& directory);
void ScanN64File(ConstBytes file, PakTables& tables);

// Note slot s of the file (the note of the s-th listed save); an empty note for a slot outside
// 0..15 or past the end of the bytes.
db::NoteSlotView n64NoteOfSlot(ConstBytes file, std::size_t slot);

} // namespace ombrel
