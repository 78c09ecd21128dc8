/*
 * Copies the note table and inode table out of the file's bytes and has BuildPakTables derive the
 * save tables from them. Notes are fetched separately, by slot, as views into the bytes.
 */
#include "dbfile/N64FileScan.h"
#include "dbfile/DbLayout.h"
#include <algorithm>

namespace ombrel {
namespace {

constexpr std::array<Byte, db::kNoteSlotSize> kEmptyNote{};

// Copies the bytes from offset into out; what lies past the end of file reads as zeros.
void copyFrom(ConstBytes file, std::size_t offset, Bytes out) {
    std::fill(out.begin(), out.end(), Byte(0));
    if (offset < file.size())
        std::copy_n(file.begin() + std::ptrdiff_t(offset),
                    std::min(out.size(), file.size() - offset), out.begin());
}

} // namespace

void ScanN64File(ConstBytes file, PakTables& tables, PakDirectory& directory) {
    tables.reset();
    copyFrom(file, db::n64file::kNoteTableOffset, directory.noteTable);
    copyFrom(file, db::n64file::kInodeTableOffset, directory.inodeTable);
    BuildPakTables(directory, tables, true);
}

// For callers that need just the tables; the raw copies go away with the local directory.
void ScanN64File(ConstBytes file, PakTables& tables) {
    PakDirectory directory;
    ScanN64File(file, tables, directory);
}

db::NoteSlotView n64NoteOfSlot(ConstBytes file, std::size_t slot) {
    // Computed before the slot is checked, which is harmless: unsigned arithmetic wraps, and the
    // offset is used only once the slot is known to be below 16.
    const std::size_t at = db::n64file::noteOffset(slot);
    if (slot >= db::n64file::kNoteSlots || file.size() < at + db::kNoteSlotSize)
        return kEmptyNote;
    return file.subspan(at).first<db::kNoteSlotSize>();
}

} // namespace ombrel
