#pragma once
// The notes area of a .GME file: one NoteSlot per card block, read whole for a listing and
// written one slot at a time when a note is edited.
#include "dbfile/DatabaseFile.h"
#include "dbfile/DbLayout.h"
#include "dbfile/NoteSlot.h"
#include <array>
#include <filesystem>
#include <optional>

namespace ombrel::db::gme {

using NotesArea = std::array<Byte, kNoteSlots * kNoteSlotSize>;

// The notes area, zeros beyond the end of a short file; nothing when the file cannot be read.
std::optional<NotesArea> readGmeNotes(const std::filesystem::path& path);

// Slot s (block s + 1) of a notes area; an empty note for a slot outside 0..14.
NoteSlotView noteOfSlot(const NotesArea& notes, std::size_t slot);

// Writes one slot into an existing file of the layout's size. The result says why it was not
// written (WrongSize for a file of another size); None when it was.
DatabaseFile::Error writeGmeNote(const std::filesystem::path& path, std::size_t slot,
                                 NoteSlotView note);

} // namespace ombrel::db::gme
