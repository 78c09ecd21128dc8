/*
 * Finds the entry under a row, tells whether an entry may be transferred, and turns a whole
 * listing into text.
 */
#include "ops/Listing.h"

namespace ombrel::ops {

const ListingEntry* entryAtRow(const Listing& listing, int row) {
    // Testing for rows below 1 first keeps negative numbers out of the unsigned cast; row 3 gives
    // entries[2].
    if (row < 1 || std::size_t(row) > listing.entries.size())
        return nullptr;
    return &listing.entries[std::size_t(row - 1)];
}

bool mayTransfer(const ListingEntry& entry) {
    return !entry.unreadable && entry.kind != EntryKind::Unreadable;
}

std::string listingText(const Listing& listing) {
    std::string text = listing.rootText + '\n';
    for (const ListingEntry& entry : listing.entries) {
        text += "  " + entry.text + '\n';
        if (entry.note)
            text += "    " + *entry.note + '\n';
    }
    if (listing.totals)
        text += *listing.totals + '\n';
    return text;
}

} // namespace ombrel::ops
