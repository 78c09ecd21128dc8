/*
 * Plans a paste in memory without touching the pak: the refusals come first, then the page chain
 * and the note entry are written into a copy of the current tables.
 */
#include "card/PakPaste.h"
#include "card/PakInode.h"
#include <algorithm>

namespace ombrel {

namespace {

// Returns a byte offset into the table, not an entry index: 64 for the third entry. -1 means that
// no entry is unused.
int firstUnusedEntry(const NoteTableBytes& noteTable) {
    for (std::size_t entry = 0; entry < n64::kNoteTableSize; entry += n64::kNoteEntrySize)
        if (noteTable[entry + n64::kNoteStartPageOffset] == 0)
            return int(entry);
    return -1;
}

PakPastePlan refused(PakPasteRefusal why) {
    PakPastePlan plan;
    plan.refusal = why;
    return plan;
}

} // namespace

PakPastePlan planPakPaste(const PakTables& pasteTables, const PakDirectory& current, int pageCount,
                          ConstBytes noteEntry) {
    if (pageCount <= 0)
        return refused(PakPasteRefusal::NothingToPaste);
    if (pasteTables.freePageCount() < pageCount)
        return refused(PakPasteRefusal::NotEnoughSpace);
    int entry = firstUnusedEntry(current.noteTable);
    if (pasteTables.noteCount() >= n64::kMaxNotes || entry < 0)
        return refused(PakPasteRefusal::TooManyNotes);

    PakPastePlan plan;
    plan.directory = current;
    plan.pages.assign(pasteTables.freePages.begin(), pasteTables.freePages.begin() + pageCount);
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        // Pages 7, 9 and 12 get the links 9, 12 and 1, the last being the end mark.
        Byte link = i + 1 < plan.pages.size() ? Byte(plan.pages[i + 1]) : n64::kInodeLastPage;
        setInodeLink(plan.directory.inodeTable, plan.pages[i], link);
    }
    setInodeChecksum(plan.directory.inodeTable);

    auto target = plan.directory.noteTable.begin() + entry;
    // Clears what a former note left, so that a short noteEntry ends in zeros.
    std::fill_n(target, n64::kNoteEntrySize, Byte(0));
    std::copy_n(noteEntry.begin(), std::min(noteEntry.size(), n64::kNoteEntrySize), target);
    // Set after the copy, which brings along the start page of the source note.
    target[n64::kNoteStartPageOffset] = Byte(plan.pages.front());
    return plan;
}

} // namespace ombrel
