#include "dbfile/GmeNotes.h"
#include "dbfile/DatabaseFile.h"
#include <algorithm>

namespace ombrel::db::gme {
namespace {
constexpr std::array<Byte, kNoteSlotSize> kEmptyNote{};
}

NoteSlotView noteOfSlot(ConstBytes file, std::size_t slot) {
    if (slot >= kNoteSlots || file.size() < noteOffset(slot) + kNoteSlotSize)
        return kEmptyNote;
    return file.subspan(noteOffset(slot)).first<kNoteSlotSize>();
}

std::optional<FileError> writeGmeNote(FileStore& store, const std::filesystem::path& path,
                                      std::size_t slot, NoteSlotView note) {
    if (slot >= kNoteSlots)
        return FileError{FileProblem::WriteFailed, path};
    DatabaseFile file(path, kFileSize);
    if (auto error = file.load(store))
        return error;
    std::copy(note.begin(), note.end(), file.bytes().begin() + std::ptrdiff_t(noteOffset(slot)));
    return file.commit(store);
}

} // namespace ombrel::db::gme
