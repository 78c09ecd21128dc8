#pragma once
// The pieces both panels' listings are made of: PlayStation entries from directory tables, their
// icons, N64 notes, and the entries of frames or pages that could not be read.
#include "card/PakListing.h"
#include "card/PsDirectory.h"
#include "card/PsEntries.h"
#include "ops/Listing.h"
#include <array>
#include <vector>

namespace ombrel::ops {

// The card panel's listing before anything is read: the root "Memory Card" alone.
Listing cardRootListing(CardMode mode);

// The listing entry of a directory entry listed from the tables.
ListingEntry directoryEntry(ps::DirectoryEntry item, const ps::DirectoryTables& tables);

// One entry per directory entry of the side. unreadable flags the directory frames that could
// not be read: each becomes an "Unreadable block" entry in a position that names no block, and
// the entries of a save that runs into one are marked unreadable.
using UnreadableBlocks = std::array<bool, ps::kTableSize>;
void addDirectoryEntries(Listing& listing, const ps::DirectoryTables& tables,
                         const ps::TitleLookup& titleOf, ps::ListingSide side,
                         const UnreadableBlocks& unreadable = {});

// Each save's first-block entry gets the product code of its block's directory frame.
void addProductCodes(Listing& listing, const ps::ProductCodes& codes);

// Slot s of the icons belongs to the entry at list position s + 1.
void addIcons(Listing& listing, const ps::IconSlots& icons);

// Marks the saves whose title or icon frames are among failedFrames (frame numbers of the card;
// directory frames are left to addDirectoryEntries): the save's first entry becomes an
// "Unreadable block" entry, as its title or icon would otherwise show what was never read, the
// rest of the save is marked unreadable, and the frames go into the listing's unreadable frames.
void markUnreadableSaveFrames(Listing& listing, const std::vector<int>& failedFrames);

ListingEntry pakNoteEntry(const PakNoteItem& note);

// An entry for a directory frame (PlayStation) or pak page (N64) that could not be read, which
// also goes into the listing's unreadable frames.
void addUnreadableEntry(Listing& listing, int frame);

} // namespace ombrel::ops
