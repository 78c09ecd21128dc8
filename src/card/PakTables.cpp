#include "card/PakTables.h"
#include "card/PakInode.h"
#include <algorithm>

namespace ombrel {

namespace {

// Every note takes at least one position and no data page is taken twice, so the positions
// in use stay well inside the tables, with room for the closing kEnd.
static_assert(n64::kDataPageCount + n64::kMaxNotes < int(PakTables::kSize));

class ChainBuilder {
public:
    ChainBuilder(ConstBytes inodeTable, PakTables& tables)
        : m_inodeTable(inodeTable), m_tables(tables) {}

    void addNote(int noteIndex, int startPage) {
        m_tables.noteNumbers[m_position] = Byte(noteIndex + 1);
        int page = startPage;
        bool followLinks = takePage(page);
        while (true) {
            m_tables.chainPages[m_position] = Byte(page);
            Byte link = followLinks ? inodeLink(m_inodeTable, page) : Byte(0);
            if (link == n64::kInodeLastPage) {
                m_tables.nextPages[m_position++] = link;
                return;
            }
            if (!followLinks || !takePage(link)) {
                m_tables.nextPages[m_position++] = n64::kInodeLastPage;
                m_tables.brokenNotes[std::size_t(noteIndex)] = true;
                return;
            }
            m_tables.nextPages[m_position++] = link;
            page = link;
        }
    }

    void finish() { m_tables.noteNumbers[m_position] = PakTables::kEnd; }

    bool taken(int page) const { return m_taken[std::size_t(page)]; }

private:
    bool takePage(int page) {
        if (!isPakDataPage(page) || m_taken[std::size_t(page)])
            return false;
        m_taken[std::size_t(page)] = true;
        return true;
    }

    ConstBytes m_inodeTable;
    PakTables& m_tables;
    std::size_t m_position = 0;
    std::array<bool, n64::kPageCount> m_taken{};
};

bool readPages(FrameSource& pak, int firstPage, Bytes out) {
    bool ok = true;
    for (std::size_t at = 0; at < out.size(); at += n64::kPageSize) {
        Bytes page = out.subspan(at, n64::kPageSize);
        if (!pak.readFrame(unsigned(firstPage) + unsigned(at / n64::kPageSize), page)) {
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
    brokenNotes.fill(false);
}

// Counted from the note numbers: a note's start page may itself be the byte kEnd.
int PakTables::noteCount() const {
    int count = 0;
    for (std::size_t i = 0; i < kSize && noteNumbers[i] != kEnd; ++i)
        count += noteNumbers[i] != 0;
    return count;
}

int PakTables::freePageCount() const {
    return int(std::find(freePages.begin(), freePages.end(), kEnd) - freePages.begin());
}

int PakTables::startPage(int noteNumber) const {
    return noteNumber >= 1 && noteNumber <= noteCount() ? startPages[std::size_t(noteNumber - 1)]
                                                        : kEnd;
}

int PakTables::notePosition(int noteNumber) const {
    for (std::size_t i = 0; i < kSize && noteNumbers[i] != kEnd; ++i)
        if (noteNumber > 0 && noteNumbers[i] == noteNumber)
            return int(i);
    return -1;
}

int PakTables::pageCountAt(int position) const {
    int count = 0;
    for (std::size_t i = std::size_t(std::max(position, 0)); i < kSize && nextPages[i] != kEnd;
         ++i) {
        ++count;
        if (nextPages[i] == n64::kInodeLastPage)
            break;
    }
    return count;
}

void BuildPakTables(const PakDirectory& directory, PakTables& tables, bool withFreePages) {
    tables.reset();
    std::size_t notes = 0;
    for (std::size_t entry = 0; entry < n64::kNoteTableSize; entry += n64::kNoteEntrySize) {
        Byte start = directory.noteTable[entry + n64::kNoteStartPageOffset];
        if (start != 0)
            tables.startPages[notes++] = start;
    }
    ChainBuilder chains(directory.inodeTable, tables);
    for (std::size_t n = 0; n < notes; ++n)
        chains.addNote(int(n), tables.startPages[n]);
    chains.finish();
    if (!withFreePages)
        return;
    std::size_t free = 0;
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        if (inodeLink(directory.inodeTable, page) == n64::kInodeFreePage && !chains.taken(page))
            tables.freePages[free++] = Byte(page);
}

bool readNoteTable(FrameSource& pak, NoteTableBytes& noteTable) {
    return readPages(pak, n64::kNotePage0, noteTable);
}

bool readPakDirectory(FrameSource& pak, PakDirectory& directory) {
    bool notesRead = readNoteTable(pak, directory.noteTable);
    return readPages(pak, n64::kInodePage, directory.inodeTable) && notesRead;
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
