#pragma once
// Deleting a note from a pak. Only the note's own pages are freed: on a damaged pak whose notes
// share pages, the pages another note's chain also holds stay with that note.
#include "card/FrameSource.h"
#include "card/PakTables.h"
#include <functional>
#include <vector>

namespace ombrel {

struct PakNoteDeletion {
    int entry = -1;              // note table entry (0..15) marked unused; -1: no such note
    std::vector<int> freedPages; // the note's data pages no other note holds, in chain order
    std::vector<int> keptPages;  // the note's pages another note's chain also holds
    // Pages were kept for other notes: the pak is damaged.
    bool damaged() const { return !keptPages.empty(); }
};

// What deleting note v (1-based) of tables does.
PakNoteDeletion planNoteDeletion(const PakTables& tables, int noteNumber);

// Carries out a deletion page by page: each freed page is marked free in the inode table (read
// anew for every page as readInodeTable reads it, written as pages 1 and 2), and after the first of
// them (or alone, when the note has no page of its own) the note's entry is marked unused by
// zeroing its start page byte. The rest of the entry and the pages' data stay, so the note can be
// brought back. pageFreed runs after every freed page. False, at once, when a read or write failed.
[[nodiscard]] bool DeletePakNote(FrameSource& pak, const PakNoteDeletion& deletion,
                                 const std::function<void()>& pageFreed = {});

} // namespace ombrel
