#pragma once
// The tables by which the N64 side finds the notes of a pak (or of the pak image inside a .N64
// file): the first page of every used note, every note's pages in chain order, where each note
// begins, which pages more than one note holds, and the free pages a paste may take.
#include "card/FrameSource.h"
#include "card/N64Layout.h"
#include "platform/Bytes.h"
#include <array>

namespace ombrel {

using InodeTableBytes = std::array<Byte, n64::kPageSize>;
using NoteTableBytes = std::array<Byte, n64::kNoteTableSize>;

// The two system tables the pak tables are built from.
struct PakDirectory {
    InodeTableBytes inodeTable{};
    NoteTableBytes noteTable{};
};

struct PakTables {
    // Every note's chain is at most as long as the pak has data pages; on a damaged pak notes
    // may share pages, so all 16 chains may be that long. One more position for the closing kEnd.
    static constexpr std::size_t kSize = n64::kMaxNotes * n64::kDataPageCount + 1;
    static constexpr Byte kEnd = 254; // marks an empty position and ends every list

    // Used entries' start pages, in note table order: note v starts at startPages[v - 1].
    std::array<Byte, kSize> startPages;
    // The pages of all notes, note after note, each note's pages in chain order.
    std::array<Byte, kSize> chainPages;
    // For each chain position, the page that follows it; 1 on the last page of a note.
    std::array<Byte, kSize> nextPages;
    // The note number (1..16) at the first position of each note, 0 elsewhere, kEnd after the
    // last position.
    std::array<Byte, kSize> noteNumbers;
    // Free data pages in ascending order; filled only for a paste.
    std::array<Byte, kSize> freePages;
    // The note table entry (0..15) of note v at noteEntries[v - 1].
    std::array<Byte, n64::kMaxNotes> noteEntries;
    // Notes whose chain does not end with a last-page mark (see BuildPakTables).
    std::array<bool, n64::kMaxNotes> brokenNotes;
    // How many notes' chains hold each page.
    std::array<Byte, n64::kPageCount> holders;

    PakTables() { reset(); }
    void reset();

    int noteCount() const;
    int freePageCount() const;
    // Chain positions in use: the position of the closing kEnd.
    int positionCount() const;
    // The start page of note v (1-based), or kEnd.
    int startPage(int noteNumber) const;
    // The chain position where note v begins, or -1.
    int notePosition(int noteNumber) const;
    // Positions from position up to and including the next last-page mark.
    int pageCountAt(int position) const;
    // The chains of more than one note hold this page.
    bool sharedPage(int page) const;
    // Some page is held by more than one note: the pak is damaged.
    bool crossLinked() const;

private:
    friend void BuildPakTables(const PakDirectory& directory, PakTables& tables,
                               bool withFreePages);
    // Counted once as the tables are built: the listing asks for them for every note.
    int m_noteCount = 0;
    int m_positionCount = 0;
    int m_freePageCount = 0;
};

// Builds the tables. Each note is followed along its own chain from its start page until a
// last-page mark. The chain also stops, marking the note broken and taking its last page found
// as its end, where its next link would revisit one of its own pages, is the free mark or
// leaves 5..127, or would pass 123 pages. A page whose own entry is free ends the chain after
// it. A start page outside 5..127 makes a broken note of that one position. Chains of
// different notes may share pages (a cross-linked pak): each note still keeps its whole chain,
// and holders counts the notes on every page. Free pages are the data pages whose entry is
// free and that no chain holds.
void BuildPakTables(const PakDirectory& directory, PakTables& tables, bool withFreePages);

// Reads the note table (pages 3, 4) and the inode table (page 1; page 2 instead when page 1's
// checksum fails and page 2's holds). A page that cannot be read leaves zeros; false then.
[[nodiscard]] bool readNoteTable(FrameSource& pak, NoteTableBytes& noteTable);
[[nodiscard]] bool readInodeTable(FrameSource& pak, InodeTableBytes& inodeTable);
[[nodiscard]] bool readPakDirectory(FrameSource& pak, PakDirectory& directory);
// readPakDirectory, then the tables. On a failed read the tables stay reset.
[[nodiscard]] bool BuildPakTables(FrameSource& pak, PakTables& tables, bool withFreePages);

} // namespace ombrel
