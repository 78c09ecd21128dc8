#include "card/PakFreeNote.h"
#include "card/PakInode.h"
#include "card/PakTables.h"

namespace ombrel {

namespace {

bool freeInodeEntry(FrameSource& pak, int page) {
    InodeTableBytes inodeTable{};
    if (!pak.readFrame(n64::kInodePage, inodeTable))
        return false;
    markInodeFree(inodeTable, page);
    setInodeChecksum(inodeTable);
    return pak.writeFrame(n64::kInodePage, inodeTable) &&
           pak.writeFrame(n64::kInodeCopyPage, inodeTable);
}

bool clearNoteEntry(FrameSource& pak, int page, bool& entryCleared) {
    NoteTableBytes noteTable{};
    if (!readNoteTable(pak, noteTable))
        return false;
    for (std::size_t entry = 0; entry < n64::kNoteTableSize; entry += n64::kNoteEntrySize) {
        Byte& start = noteTable[entry + n64::kNoteStartPageOffset];
        if (start != 0 && start == page) {
            start = 0;
            entryCleared = true;
            break;
        }
    }
    ConstBytes table(noteTable);
    return pak.writeFrame(n64::kNotePage0, table.first(n64::kPageSize)) &&
           pak.writeFrame(n64::kNotePage1, table.subspan(n64::kPageSize));
}

} // namespace

bool FreeNote(FrameSource& pak, int page, bool& entryCleared) {
    if (isPakDataPage(page) && !freeInodeEntry(pak, page))
        return false;
    return entryCleared || clearNoteEntry(pak, page, entryCleared);
}

} // namespace ombrel
