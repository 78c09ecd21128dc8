#pragma once
// The notes area of a .GME file: one NoteSlot per card block (slot s belongs to block s + 1).
#include "dbfile/DbLayout.h"
#include "dbfile/NoteSlot.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>

namespace ombrel::db::gme {

// Slot s of the file's bytes (the whole layout); an empty note for a slot outside 0..14.
NoteSlotView noteOfSlot(ConstBytes file, std::size_t slot);

// Replaces slot s of the file's bytes (the whole layout) with note. False, and nothing changed,
// for a slot outside 0..14.
[[nodiscard]] bool storeGmeNote(Bytes file, std::size_t slot, NoteSlotView note);

// Stores an edited note into slot s of the file: the file is read whole, the slot replaced and
// the file committed. Only a file of the layout's size is changed (WrongSize otherwise); a slot
// outside 0..14 changes nothing and gives WriteFailed.
[[nodiscard]] std::optional<FileError> writeGmeNote(FileStore& store,
                                                    const std::filesystem::path& path,
                                                    std::size_t slot, NoteSlotView note);

} // namespace ombrel::db::gme
