#include "card/PakListing.h"
#include "card/NoteName.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cstdio>

namespace ombrel {

namespace {

std::string formatTwo(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

PakListing presentPakNotes(const PakTables& tables, ConstBytes noteTable) {
    PakListing listing;
    // The listing looks at as many chain positions as a pak has data pages. Only a note whose
    // start page is no data page, or one another note took, can push notes beyond them.
    for (std::size_t i = 0;
         i < std::size_t(n64::kDataPageCount) && tables.noteNumbers[i] != PakTables::kEnd; ++i) {
        int v = tables.noteNumbers[i];
        if (v < 1 || v > n64::kMaxNotes)
            continue;
        PakNoteItem item;
        item.noteNumber = v;
        item.startPage = tables.startPage(v);
        item.pageCount = tables.pageCountAt(int(i));
        item.broken = tables.brokenNotes[std::size_t(v - 1)];
        NoteName name = DecodeNoteName(noteTable, item.startPage);
        item.text = name.valid ? name.text : std::string(str::text(str::kTitleNotInEnglish));
        item.text += str::format(str::kNoteGame, formatTwo(kNotePagesFormat, v, item.pageCount));
        listing.usedPages += item.pageCount;
        listing.notes.push_back(std::move(item));
    }
    listing.emptyPages = std::max(n64::kDataPageCount - listing.usedPages, 0);
    listing.totalsText = formatTwo(kPakTotalsFormat, listing.usedPages, listing.emptyPages);
    return listing;
}

} // namespace ombrel
