/*
 * Finds, reads and rewrites one note slot of a database file. Slots count from 0 in both modes:
 * noteSlotOfEntry() turns a listing index into a slot, and the other two functions take that slot
 * with the file's path. Reading and storing each load the file anew, so no file content is kept
 * between them.
 */
#include "ops/FileNoteEdit.h"
#include "ops/FileSide.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/DbLayout.h"
#include "dbfile/NoteSlot.h"

namespace ombrel::ops {

namespace {

struct NoteLayout {
    std::size_t fileSize;
    std::size_t slots;
};

NoteLayout layoutOf(CardMode mode) {
    return mode == CardMode::N64 ? NoteLayout{db::n64file::kFileSize, db::n64file::kNoteSlots}
                                 : NoteLayout{db::gme::kFileSize, db::gme::kNoteSlots};
}

std::size_t slotOffset(std::size_t slot) {
    return db::kNotesOffset + db::kNoteSlotSize * slot;
}

} // namespace

std::optional<std::size_t> noteSlotOfEntry(const Listing& listing, std::size_t index) {
    if (index >= listing.entries.size() || !listing.entries[index].note)
        return std::nullopt;
    if (listing.mode == CardMode::N64)
        return index < db::n64file::kNoteSlots ? std::optional<std::size_t>(index) : std::nullopt;
    // The slot follows the block and not the place in the list: an entry for block 4 gives slot 3
    // even when it is listed second.
    const int block = listing.entries[index].block;
    if (block < 1 || std::size_t(block) > db::gme::kNoteSlots)
        return std::nullopt;
    return std::size_t(block - 1);
}

std::string noteEditTextOf(FileStore& store, const std::filesystem::path& path, CardMode mode,
                           std::size_t slot) {
    const NoteLayout layout = layoutOf(mode);
    const FileBytes file = store.read(path, kMaxStoredFileSize);
    // slotOffset(slot + 1) is the end of the slot, so slot 2 needs a file that reaches the start
    // of slot 3. A short file still gives the notes it holds whole.
    if (!file.ok() || slot >= layout.slots || file.bytes.size() < slotOffset(slot + 1))
        return {};
    return db::noteEditText(
        db::NoteSlotView(file.bytes.data() + slotOffset(slot), db::kNoteSlotSize));
}

NoteEditResult storeFileNote(FileStore& store, const std::filesystem::path& path, CardMode mode,
                             std::size_t slot, const std::string& text) {
    const NoteLayout layout = layoutOf(mode);
    NoteEditResult result;
    db::DatabaseFile file(path, layout.fileSize);
    if (std::optional<FileError> error = file.load(store, db::DatabaseFile::Access::Change)) {
        result.error = error;
        return result;
    }
    if (!file.hasLayoutSize() || slot >= layout.slots) {
        result.error = FileError{FileProblem::WrongSize, path};
        return result;
    }
    // A view into the file's own bytes, so storeNoteText() changes what commit() writes.
    const db::NoteSlotSpan note(file.bytes().data() + slotOffset(slot), db::kNoteSlotSize);
    db::storeNoteText(text, note);
    // Read back from the slot, so it shows what was stored. It is set before the commit, so a
    // caller looks at error first.
    result.lineText = db::noteLineText(note);
    result.error =
        file.commit(store, ChangeNote{ChangeKind::Note, noteSlotTitle(file.bytes(), mode, slot)});
    return result;
}

} // namespace ombrel::ops
