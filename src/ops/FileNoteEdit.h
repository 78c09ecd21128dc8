#pragma once
// Editing the note of a save in the current database file: the slot a listed note line shows,
// and edited text stored into that slot.
#include "ops/Listing.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>
#include <string>

namespace ombrel::ops {

// The note slot shown under the entry at index `index` (0-based) of a file listing: on the
// PlayStation side the slot of the entry's block, on the N64 side the index itself. Nothing for
// an entry without a note line.
std::optional<std::size_t> noteSlotOfEntry(const Listing& listing, std::size_t index);

struct [[nodiscard]] NoteEditResult {
    std::string lineText;           // the note as its listing line now shows it
    std::optional<FileError> error; // why the file keeps its old note
};

// The note in slot `slot` of the database file of the mode as editable text: a line feed after
// every character that carries a line break. Empty when the file cannot be read.
std::string noteEditTextOf(FileStore& store, const std::filesystem::path& path, CardMode mode,
                           std::size_t slot);

// Stores text into note slot `slot` of the database file of the mode: the file is read whole,
// the slot changed (the bytes after its terminator keep their values) and the file committed.
// Only a file of the layout's size is changed; on any failure the file keeps its old note.
NoteEditResult storeFileNote(FileStore& store, const std::filesystem::path& path, CardMode mode,
                             std::size_t slot, const std::string& text);

} // namespace ombrel::ops
