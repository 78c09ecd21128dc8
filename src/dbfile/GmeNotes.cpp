/*
 * Reads and replaces single note slots in a .GME file's bytes. Writing to disk goes through a
 * DatabaseFile: load under the change lock, replace the slot in memory, commit the whole file.
 */
#include "dbfile/GmeNotes.h"
#include "dbfile/DatabaseFile.h"
#include <algorithm>

namespace ombrel::db::gme {
namespace {
// A NoteSlotView only points at its bytes, so the empty note must outlive the call that returns
// it.
constexpr std::array<Byte, kNoteSlotSize> kEmptyNote{};
}

NoteSlotView noteOfSlot(ConstBytes file, std::size_t slot) {
    // The whole slot must fit: slot 14 starts at 64 + 14 * 256 = 3,648 and needs 3,904 bytes.
    if (slot >= kNoteSlots || file.size() < noteOffset(slot) + kNoteSlotSize)
        return kEmptyNote;
    return file.subspan(noteOffset(slot)).first<kNoteSlotSize>();
}

bool storeGmeNote(Bytes file, std::size_t slot, NoteSlotView note) {
    if (slot >= kNoteSlots || file.size() < noteOffset(slot) + kNoteSlotSize)
        return false;
    std::copy(note.begin(), note.end(), file.begin() + std::ptrdiff_t(noteOffset(slot)));
    return true;
}

std::optional<FileError> writeGmeNote(FileStore& store, const std::filesystem::path& path,
                                      std::size_t slot, NoteSlotView note) {
    // Tested before loading, so a bad slot takes no lock.
    if (slot >= kNoteSlots)
        return FileError{FileProblem::WriteFailed, path};
    DatabaseFile file(path, kFileSize);
    if (auto error = file.load(store, DatabaseFile::Access::Change))
        return error;
    if (!storeGmeNote(file.bytes(), slot, note)) // the loaded bytes cover the layout
        return FileError{FileProblem::WriteFailed, path};
    // A short file gets this far because load pads it with zeros; commit then refuses it with
    // WrongSize.
    return file.commit(store, ChangeNote{ChangeKind::Note, std::nullopt});
}

} // namespace ombrel::db::gme
