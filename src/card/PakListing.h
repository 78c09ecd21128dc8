#pragma once
// The notes of a pak as both panels list them: one item per note, then a totals line.
#include "card/PakTables.h"
#include <string>
#include <vector>

namespace ombrel {

inline constexpr int kPakNoteImagePair = 6; // image pair of a note item
// The totals line, with used and empty pages.
inline constexpr char kPakTotalsFormat[] = " Total used pages=%d, Empty pages=%d";
// The argument of the note item's " Game %1", with the note number and its page count.
inline constexpr char kNotePagesFormat[] = "%d, %d page(s) used";

struct PakNoteItem {
    std::string text;
    std::string name; // the note's own name in the text, without its number and pages
    int imagePair = kPakNoteImagePair;
    int noteNumber = 0;
    int startPage = 0;
    int pageCount = 0;
    bool broken = false;   // its chain was cut (see BuildPakTables)
    std::string gameCode;  // from its own note-table entry
    std::string publisher; // from its own note-table entry
};

struct PakListing {
    std::vector<PakNoteItem> notes; // note v is notes[v - 1]
    int usedPages = 0;
    int emptyPages = 0;
    std::string totalsText;
    bool crossLinked = false; // notes share pages: the pak is damaged
    // Pages the inode table has in use that no note holds (counted only with the inode table);
    // they are not counted as empty.
    int orphanPages = 0;
};

// Names come from noteTable, the table the tables were built from. Notes are listed in the
// order of their note numbers, so note v is notes[v - 1].
// With the inode table, pages in use by no note are counted and told after the totals.
PakListing presentPakNotes(const PakTables& tables, ConstBytes noteTable,
                           ConstBytes inodeTable = {});

} // namespace ombrel
