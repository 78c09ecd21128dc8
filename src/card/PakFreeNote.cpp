/*
 * Deletes a note in two stages: planNoteDeletion sorts the pages of its chain into freed and kept,
 * and DeletePakNote writes that plan to the pak. Each write helper reads its table, changes it and
 * writes both pages back.
 */
#include "card/PakFreeNote.h"
#include "card/PakInode.h"

namespace ombrel {

namespace {

bool freeInodeEntry(FrameSource& pak, int page) {
    InodeTableBytes inodeTable{};
    if (!readInodeTable(pak, inodeTable))
        return false;
    markInodeFree(inodeTable, page);
    // Must follow the marking, because the checksum covers the entry just changed: page 5, for
    // example, sits at bytes 10 and 11.
    setInodeChecksum(inodeTable);
    return pak.writeFrame(n64::kInodePage, inodeTable) &&
           pak.writeFrame(n64::kInodeCopyPage, inodeTable);
}

bool clearNoteEntry(FrameSource& pak, int entry) {
    NoteTableBytes noteTable{};
    if (!readNoteTable(pak, noteTable))
        return false;
    noteTable[std::size_t(entry) * n64::kNoteEntrySize + n64::kNoteStartPageOffset] = 0;
    ConstBytes table(noteTable);
    return pak.writeFrame(n64::kNotePage0, table.first(n64::kPageSize)) &&
           pak.writeFrame(n64::kNotePage1, table.subspan(n64::kPageSize));
}

} // namespace

PakNoteDeletion planNoteDeletion(const PakTables& tables, int noteNumber) {
    PakNoteDeletion deletion;
    const int position = tables.notePosition(noteNumber);
    if (position < 0)
        return deletion;
    deletion.entry = tables.noteEntries[std::size_t(noteNumber - 1)];
    const int pages = tables.pageCountAt(position);
    for (int i = position; i < position + pages; ++i) {
        const int page = tables.chainPages[std::size_t(i)];
        if (!isPakDataPage(page))
            continue;
        (tables.sharedPage(page) ? deletion.keptPages : deletion.freedPages).push_back(page);
    }
    return deletion;
}

bool DeletePakNote(FrameSource& pak, const PakNoteDeletion& deletion,
                   const std::function<void()>& pageFreed) {
    // A plan for an unknown note still has entry -1 and is refused here, before anything is
    // written.
    if (deletion.entry < 0 || deletion.entry >= n64::kMaxNotes)
        return false;
    bool entryCleared = false;
    for (int page : deletion.freedPages) {
        if (!freeInodeEntry(pak, page))
            return false;
        // entryCleared limits this to the first freed page; if a later page fails, the entry is
        // already marked unused.
        if (!entryCleared && !clearNoteEntry(pak, deletion.entry))
            return false;
        entryCleared = true;
        if (pageFreed)
            pageFreed();
    }
    // Clears the entry here only when the loop had no page to free.
    return entryCleared || clearNoteEntry(pak, deletion.entry);
}

} // namespace ombrel
