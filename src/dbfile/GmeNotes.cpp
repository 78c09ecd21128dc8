#include "dbfile/GmeNotes.h"

namespace ombrel::db::gme {
namespace {
constexpr std::array<Byte, kNoteSlotSize> kEmptyNote{};
}

std::optional<NotesArea> readGmeNotes(const std::filesystem::path& path) {
    NotesArea notes{};
    DatabaseFile file;
    if (!file.open(path, DatabaseFile::Mode::Read) || !file.read(kNotesOffset, notes))
        return std::nullopt;
    return notes;
}

NoteSlotView noteOfSlot(const NotesArea& notes, std::size_t slot) {
    if (slot >= kNoteSlots)
        return kEmptyNote;
    return std::span(notes).subspan(noteOffset(slot) - kNotesOffset).first<kNoteSlotSize>();
}

DatabaseFile::Error writeGmeNote(const std::filesystem::path& path, std::size_t slot,
                                 NoteSlotView note) {
    if (slot >= kNoteSlots)
        return DatabaseFile::Error::WriteFailed;
    DatabaseFile file;
    if (!file.open(path, DatabaseFile::Mode::ReadWrite, kFileSize))
        return file.error();
    if (!file.write(noteOffset(slot), note) || !file.flush())
        return DatabaseFile::Error::WriteFailed;
    return DatabaseFile::Error::None;
}

} // namespace ombrel::db::gme
