#pragma once
// The tables by which the N64 side finds the notes of a pak (or of the pak image inside a .N64
// file): the first page of every used note, all notes' pages in chain order, where each note
// begins, and the free pages a paste may take.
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
    static constexpr std::size_t kSize = 288;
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
    // Notes whose chain does not end with a last-page mark (see BuildPakTables).
    std::array<bool, n64::kMaxNotes> brokenNotes;

    PakTables() { reset(); }
    void reset();

    int noteCount() const;
    int freePageCount() const;
    // The start page of note v (1-based), or kEnd.
    int startPage(int noteNumber) const;
    // The chain position where note v begins, or -1.
    int notePosition(int noteNumber) const;
    // Positions from position up to and including the next last-page mark.
    int pageCountAt(int position) const;
};

// Builds the tables. Each note's chain is followed from its start page until a last-page mark;
// a link to anything but a page 5..127 that no chain has taken yet (a free mark, a system page,
// a page seen before) cuts the chain there: its last page found is taken as its end, and the
// note is marked broken. A start page outside 5..127 or taken already makes a note of that one
// page. So every used entry is one note, no page belongs to two notes, and the tables never
// fill. Free pages are the data pages whose entry is free and that no chain holds.
void BuildPakTables(const PakDirectory& directory, PakTables& tables, bool withFreePages);

// Reads the note table (pages 3, 4) and the inode table (page 1). A page that cannot be read
// leaves zeros; false then.
bool readNoteTable(FrameSource& pak, NoteTableBytes& noteTable);
bool readPakDirectory(FrameSource& pak, PakDirectory& directory);
// readPakDirectory, then the tables. On a failed read the tables stay reset.
bool BuildPakTables(FrameSource& pak, PakTables& tables, bool withFreePages);

} // namespace ombrel
