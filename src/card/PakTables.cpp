/*
 * Flattens a pak's notes into parallel arrays: the note table gives the start pages, the inode
 * table is followed from each of them, and the pages found are appended to one running list.
 * Queries then work on these arrays and their end marks without going back to the pak. The order
 * of building is fixed: reset, start pages, chains, and last the free pages, which depend on the
 * holder counts the chains leave behind.
 */
#include "card/PakTables.h"
#include "card/PakInode.h"
#include <algorithm>

namespace ombrel {

namespace {

// Appends at m_position, which runs on from note to note, so finish comes once, after the last
// note. The tables must be reset beforehand: positions inside a note keep the 0 that reset put in
// noteNumbers.
class ChainBuilder {
public:
    ChainBuilder(ConstBytes inodeTable, PakTables& tables)
        : m_inodeTable(inodeTable), m_tables(tables) {}

    void addNote(int noteIndex, int startPage) {
        m_tables.noteNumbers[m_position] = Byte(noteIndex + 1);
        if (!isPakDataPage(startPage)) {
            end(startPage, noteIndex);
            return;
        }
        // Lets a note count a page just once, so a holder count above 1 means different notes, not
        // a loop.
        std::array<bool, n64::kPageCount> own{};
        int page = startPage;
        // Start page 5, linked to 6, which has the last-page mark, gives chainPages 5, 6 and
        // nextPages 6, 1. If 6 links back to 5 instead, the arrays come out the same but the note
        // is marked broken.
        for (int pages = 1;; ++pages) {
            own[std::size_t(page)] = true;
            ++m_tables.holders[std::size_t(page)];
            const Byte link = inodeLink(m_inodeTable, page);
            if (link == n64::kInodeLastPage) {
                add(page, link);
                return;
            }
            // The range test must come first, as link can be a byte value too large for own. The
            // page limit keeps 16 chains within the arrays, with one position left for kEnd.
            if (!isPakDataPage(link) || own[link] || pages == n64::kDataPageCount) {
                end(page, noteIndex);
                return;
            }
            add(page, link);
            page = link;
        }
    }

    void finish() { m_tables.noteNumbers[m_position] = PakTables::kEnd; }
    std::size_t position() const { return m_position; }

private:
    void add(int page, Byte next) {
        m_tables.chainPages[m_position] = Byte(page);
        m_tables.nextPages[m_position++] = next;
    }
    // The chain ends here without its last-page mark.
    void end(int page, int noteIndex) {
        add(page, n64::kInodeLastPage);
        m_tables.brokenNotes[std::size_t(noteIndex)] = true;
    }

    ConstBytes m_inodeTable;
    PakTables& m_tables;
    std::size_t m_position = 0;
};

bool readPages(FrameSource& pak, int firstPage, Bytes out) {
    bool ok = true;
    for (std::size_t at = 0; at < out.size(); at += n64::kPageSize) {
        Bytes page = out.subspan(at, n64::kPageSize);
        if (!pak.readFrame(unsigned(firstPage) + unsigned(at / n64::kPageSize), page)) {
            // Zeros replace whatever a failed read may have left; the remaining pages are still
            // read.
            std::fill(page.begin(), page.end(), Byte(0));
            ok = false;
        }
    }
    return ok;
}

} // namespace

void PakTables::reset() {
    startPages.fill(kEnd);
    chainPages.fill(kEnd);
    nextPages.fill(kEnd);
    noteNumbers.fill(0);
    freePages.fill(kEnd);
    noteEntries.fill(0);
    brokenNotes.fill(false);
    holders.fill(0);
    m_noteCount = 0;
    m_positionCount = 0;
    m_freePageCount = 0;
}

int PakTables::noteCount() const {
    return m_noteCount;
}

int PakTables::freePageCount() const {
    return m_freePageCount;
}

int PakTables::positionCount() const {
    return m_positionCount;
}

int PakTables::startPage(int noteNumber) const {
    return noteNumber >= 1 && noteNumber <= noteCount() ? startPages[std::size_t(noteNumber - 1)]
                                                        : kEnd;
}

int PakTables::notePosition(int noteNumber) const {
    // Number 0 must not match, since 0 stands at the positions inside a note.
    for (std::size_t i = 0; i < kSize && noteNumbers[i] != kEnd; ++i)
        if (noteNumber > 0 && noteNumbers[i] == noteNumber)
            return int(i);
    return -1;
}

int PakTables::pageCountAt(int position) const {
    int count = 0;
    // From inside a note this counts the pages that remain: with nextPages 6, 1, 9, 1, position 0
    // gives 2 and position 1 gives 1.
    for (std::size_t i = std::size_t(std::max(position, 0)); i < kSize && nextPages[i] != kEnd;
         ++i) {
        ++count;
        if (nextPages[i] == n64::kInodeLastPage)
            break;
    }
    return count;
}

bool PakTables::sharedPage(int page) const {
    return page >= 0 && page < int(n64::kPageCount) && holders[std::size_t(page)] > 1;
}

bool PakTables::crossLinked() const {
    return std::any_of(holders.begin(), holders.end(), [](Byte n) { return n > 1; });
}

void BuildPakTables(const PakDirectory& directory, PakTables& tables, bool withFreePages) {
    tables.reset();
    std::size_t notes = 0;
    for (std::size_t entry = 0; entry < std::size_t(n64::kMaxNotes); ++entry) {
        Byte start = directory.noteTable[entry * n64::kNoteEntrySize + n64::kNoteStartPageOffset];
        // Unused entries are skipped, so note numbers have no gaps: if entries 0 and 3 are in use,
        // they become notes 1 and 2.
        if (start != 0) {
            tables.noteEntries[notes] = Byte(entry);
            tables.startPages[notes++] = start;
        }
    }
    ChainBuilder chains(directory.inodeTable, tables);
    for (std::size_t n = 0; n < notes; ++n)
        chains.addNote(int(n), tables.startPages[n]);
    chains.finish();
    tables.m_noteCount = int(notes);
    tables.m_positionCount = int(chains.position());
    if (!withFreePages)
        return;
    // A broken chain can end on a page whose own entry is free; the holders test keeps that page
    // out of the list.
    std::size_t free = 0;
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        if (inodeLink(directory.inodeTable, page) == n64::kInodeFreePage &&
            tables.holders[std::size_t(page)] == 0)
            tables.freePages[free++] = Byte(page);
    tables.m_freePageCount = int(free);
}

bool readNoteTable(FrameSource& pak, NoteTableBytes& noteTable) {
    return readPages(pak, n64::kNotePage0, noteTable);
}

bool readInodeTable(FrameSource& pak, InodeTableBytes& inodeTable) {
    if (!readPages(pak, n64::kInodePage, inodeTable))
        return false;
    if (!inodeChecksumValid(inodeTable)) {
        InodeTableBytes copy{};
        if (pak.readFrame(n64::kInodeCopyPage, copy) && inodeChecksumValid(copy))
            inodeTable = copy;
    }
    return true;
}

bool readPakDirectory(FrameSource& pak, PakDirectory& directory) {
    // Kept in a variable so that a failed note table does not stop the inode table from being
    // read.
    bool notesRead = readNoteTable(pak, directory.noteTable);
    return readInodeTable(pak, directory.inodeTable) && notesRead;
}

bool BuildPakTables(FrameSource& pak, PakTables& tables, bool withFreePages) {
    PakDirectory directory;
    if (!readPakDirectory(pak, directory)) {
        tables.reset();
        return false;
    }
    BuildPakTables(directory, tables, withFreePages);
    return true;
}

} // namespace ombrel
