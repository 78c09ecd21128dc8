/*
 * Turns the built pak tables into the rows and totals line of a listing. The chain positions are
 * walked in order and a row is added where a note begins, with its name and codes from the note
 * table and its page count from the chain. The inode table then shows the pages in use by no note,
 * and the empty pages are what remains.
 */
#include "card/PakListing.h"
#include "card/NoteName.h"
#include "card/PakInode.h"
#include "card/SaveCodes.h"
#include "res/CardSafetyTexts.h"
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

PakListing presentPakNotes(const PakTables& tables, ConstBytes noteTable, ConstBytes inodeTable) {
    PakListing listing;
    // Every note is listed with its whole chain, also where notes share pages; the empty pages
    // are then counted from the listed pages and never drop below 0.
    for (std::size_t i = 0; i < PakTables::kSize && tables.noteNumbers[i] != PakTables::kEnd; ++i) {
        // Only a note's first position holds its number; its further positions hold 0 and are
        // passed over. Numbers 1, 0, 0, 2 mean a three-page note 1, then note 2.
        int v = tables.noteNumbers[i];
        if (v < 1 || v > n64::kMaxNotes)
            continue;
        PakNoteItem item;
        item.noteNumber = v;
        item.startPage = tables.startPage(v);
        item.pageCount = tables.pageCountAt(int(i));
        item.broken = tables.brokenNotes[std::size_t(v - 1)];
        // Named from its own entry: notes that share a start page each keep their own name.
        NoteName name = isPakDataPage(item.startPage)
                            ? decodeEntryName(noteTable, tables.noteEntries[std::size_t(v - 1)])
                            : NoteName{};
        item.name = name.valid ? name.text : std::string(str::text(str::kTitleNotInEnglish));
        item.text = item.name;
        const NoteCodes codes = noteCodesOf(noteTable, tables.noteEntries[std::size_t(v - 1)]);
        item.gameCode = codes.game;
        item.publisher = codes.publisher;
        item.text += str::format(str::kNoteGame, formatTwo(kNotePagesFormat, v, item.pageCount));
        listing.usedPages += item.pageCount;
        listing.notes.push_back(std::move(item));
    }
    // Without an inode table (the default) the orphan count stays 0.
    if (inodeTable.size() >= n64::kPageSize)
        for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
            if (tables.holders[std::size_t(page)] == 0 &&
                inodeLink(inodeTable, page) != n64::kInodeFreePage)
                ++listing.orphanPages;
    // With 20 used and 3 orphan pages, 100 of the 123 are empty. Two cross-linked notes of 70
    // pages count as 140 used, which would give -17 without the floor.
    listing.emptyPages =
        std::max(n64::kDataPageCount - listing.usedPages - listing.orphanPages, 0);
    listing.totalsText = formatTwo(kPakTotalsFormat, listing.usedPages, listing.emptyPages);
    if (listing.orphanPages > 0)
        listing.totalsText +=
            str::format(str::kListingOrphanPages, std::to_string(listing.orphanPages));
    listing.crossLinked = tables.crossLinked();
    return listing;
}

} // namespace ombrel
