#pragma once
// Where a copied note goes on a pak: the allocation a paste writes before the note's pages.
#include "card/PakTables.h"
#include <vector>

namespace ombrel {

enum class PakPasteRefusal {
    None,
    NothingToPaste, // the note has no pages
    NotEnoughSpace, // fewer free pages than the note has
    TooManyNotes,   // all 16 note entries are used
};

struct PakPastePlan {
    PakPasteRefusal refusal = PakPasteRefusal::None;
    // The pages taken, in the order the note's pages are written to them.
    std::vector<int> pages;
    // The system tables to write: inode table (pages 1 and 2) and note table (pages 3 and 4).
    PakDirectory directory;
};

// Takes the first pageCount free pages of pasteTables (built with free pages from current),
// links them in order in the inode table, the last marked as the note's end, and puts
// noteEntry (32 bytes; shorter is padded with zeros) into the first unused note entry with
// the first taken page as its start. The rest of the entry stays as copied, byte 12 (the first
// character of the note's extension, by which a game tells its notes apart) included. current
// is the pak's system tables.
PakPastePlan planPakPaste(const PakTables& pasteTables, const PakDirectory& current, int pageCount,
                          ConstBytes noteEntry);

} // namespace ombrel
