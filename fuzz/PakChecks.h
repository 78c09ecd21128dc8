/*
 * Aborts through require when pak tables, the listing made from them or a note name break their
 * rules. checkPakTables walks the tables chain by chain and records which pages the chains hold,
 * then holds the tables' answers on shared and free pages against that record. checkPakListing
 * builds a listing from the same tables and compares its items and totals with them. checkNoteName
 * stands apart and looks at a single name.
 */
#pragma once
// Invariants of the pak tables and of the notes listing built from them, shared by the pak and
// .N64 file targets.
#include "FuzzInput.h"
#include "card/NoteName.h"
#include "card/PakInode.h"
#include "card/PakListing.h"
#include "card/PakTables.h"
#include <algorithm>
#include <array>

namespace ombrel::fuzz {

inline void checkPakTables(const PakTables& tables, bool withFreePages) {
    int notes = tables.noteCount();
    require(notes <= n64::kMaxNotes, "at most 16 notes");
    std::array<bool, n64::kPageCount> inChain{};
    std::array<int, n64::kPageCount> holders{};
    int position = 0;
    int found = 0;
    while (position < int(PakTables::kSize) &&
           tables.noteNumbers[std::size_t(position)] != PakTables::kEnd) {
        // Each pass starts on a chain's first entry and steps over the whole chain. Chains of 2
        // and 3 pages give note numbers 1, 0, 2, 0, 0, kEnd: the passes start at 0 and 2, and the
        // walk ends at 5.
        int v = tables.noteNumbers[std::size_t(position)];
        require(v == ++found, "notes follow one another in table order");
        require(tables.notePosition(v) == position, "a note is found where it begins");
        int pages = tables.pageCountAt(position);
        // At least one page keeps the walk moving; the strict upper bound keeps the loops below
        // inside the tables and leaves an entry for kEnd.
        require(pages >= 1 && pages <= n64::kDataPageCount &&
                    position + pages < int(PakTables::kSize),
                "a note's chain fits");
        std::array<bool, n64::kPageCount> own{};
        for (int i = position; i < position + pages; ++i) {
            Byte page = tables.chainPages[std::size_t(i)];
            // A one-page chain may name a page outside the pak, which must not index the arrays.
            if (page < n64::kPageCount) {
                require(!own[page], "a chain holds each page once");
                // own starts afresh for each note, so a page repeated within a chain fails, while
                // one held by two chains only raises its holders to 2.
                own[page] = inChain[page] = true;
                ++holders[page];
            }
            if (i > position)
                require(tables.noteNumbers[std::size_t(i)] == 0, "one note number per note");
        }
        if (pages > 1)
            for (int i = position; i < position + pages; ++i)
                require(isPakDataPage(tables.chainPages[std::size_t(i)]),
                        "a chain of several pages holds data pages only");
        position += pages;
    }
    require(found == notes, "every used entry is one note");
    require(position == tables.positionCount(), "the positions end after the last note");
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        require(tables.sharedPage(page) == (holders[std::size_t(page)] > 1),
                "shared pages are those more than one chain holds");
    require(tables.notePosition(0) == -1 && tables.notePosition(notes + 1) == -1,
            "no position for a note that is not there");
    require(tables.startPage(0) == PakTables::kEnd &&
                tables.startPage(notes + 1) == PakTables::kEnd,
            "no start page for a note that is not there");

    int free = tables.freePageCount();
    require(withFreePages || free == 0, "free pages only when asked for");
    // The bound comes first, as free is then used as an index.
    require(free < int(PakTables::kSize) && tables.freePages[std::size_t(free)] == PakTables::kEnd,
            "the free pages end where counted");
    // Strictly ascending pages also rule out duplicates.
    int previous = 0;
    for (int i = 0; i < free; ++i) {
        int page = tables.freePages[std::size_t(i)];
        require(isPakDataPage(page) && page > previous, "free pages ascend over data pages");
        require(!inChain[std::size_t(page)], "a free page belongs to no note");
        previous = page;
    }
}

inline void checkPakListing(const PakTables& tables, ConstBytes noteTable) {
    PakListing listing = presentPakNotes(tables, noteTable);
    require(listing.notes.size() == std::size_t(tables.noteCount()), "one item per note");
    int used = 0;
    for (std::size_t i = 0; i < listing.notes.size(); ++i) {
        const PakNoteItem& item = listing.notes[i];
        require(item.noteNumber == int(i) + 1, "items in note order");
        require(item.pageCount >= 1, "a note has a page");
        used += item.pageCount;
    }
    require(listing.usedPages == used, "used pages add up");
    // A page shared by two chains counts twice in used, so the sum can exceed the data pages; the
    // empty count then stays at 0.
    require(listing.emptyPages == std::max(n64::kDataPageCount - used, 0),
            "empty pages are the rest of the pak");
}

inline void checkNoteName(const NoteName& name) {
    // A valid name may be empty too; only an invalid one must be.
    require(name.valid || name.text.empty(), "an invalid name has no text");
    require(name.text.size() <= n64::kNoteTableSize, "a name fits the note table");
    for (char c : name.text)
        require(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'),
                "a name holds blanks, digits and capitals");
}

} // namespace ombrel::fuzz
