#pragma once
// What a panel lists: the root item (the card's "Memory Card" or the database file's full path),
// one entry per listed block or note, and on the N64 side a totals line after the root. The card
// refresh and the file listing both produce it; the panels render it, the command-line tool
// prints its text form, and copy, paste and delete ask it which entries they may act on.
#include "card/IconDecoder.h"
#include "card/PakListing.h"
#include "card/PsEntries.h"
#include "card/SaveCodes.h"
#include "platform/CardMode.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ops {

// Image pairs of the panels' image lists (image pair i is image 2i, its selected form 2i + 1).
// The entries' own pairs are ps::kTitleImagePair (2), ps::kNullImagePair (4), ps::kPageImagePair
// (5), kPakNoteImagePair (6) and kUnreadableImagePair (7).
inline constexpr int kCardRootImagePair = 0;   // "Memory Card"
inline constexpr int kCardTotalsImagePair = 0; // the card's N64 totals item
inline constexpr int kFileItemImagePair = 1;   // the file item, and the file's N64 totals line
inline constexpr int kNoteLineImagePair = 3;   // a note line under a file entry
inline constexpr int kUnreadableImagePair = 7; // a block or page that could not be read
inline constexpr int kImagePairCount = 8;

enum class EntryKind {
    Title,      // the first block of a PlayStation save
    MiddlePage, // a middle block of a save
    LastPage,   // the last block of a save
    Null,       // a free or unusable block, or a position that names no block ("Null")
    Deleted,    // a block freed by a delete, listed as "Null" too
    Note,       // an N64 note
    Unreadable, // a directory frame or pak page that could not be read
};

// The icon of a PlayStation save, shown over every block of the save: three images (a still icon
// holds its first image in all three) and whether the panel steps through them.
using ListingIcon = ps::SaveIcon;

struct ListingEntry {
    EntryKind kind = EntryKind::Null;
    // PlayStation: the list position 1..15 (the entry's row under the root, counted from 1, on
    // the card panel; the file panel leaves out positions that name no block). N64: the note
    // number 1..16.
    int position = 0;
    // PlayStation: the block listed there (0 for none; the unreadable block for an Unreadable
    // entry). N64: the note's start page, or the unreadable page.
    int block = 0;
    // PlayStation: the blocks of the save the entry belongs to (0 outside a save). N64: the
    // note's pages.
    int count = 0;
    std::string text;
    // N64: the note's name alone, as its files are named (the text adds its number and pages).
    std::string noteName;
    int imagePair = ps::kNullImagePair;
    std::optional<ListingIcon> icon;
    std::optional<std::string> note; // the note line shown under a file entry
    // The game the entry's save belongs to, for scripts. PlayStation: the save's product code,
    // on its first block's entry only. N64: the note's game code and publisher code.
    std::string code;
    std::string publisher;
    // PlayStation: the game's product code ("SLUS-00594") and region, read from the save's
    // directory name; empty and Unknown when it holds none.
    std::string product;
    Region region = Region::Unknown;
    // What the entry stands for was not wholly read (its own frame, or a frame its save runs
    // into): copy, paste and delete refuse it.
    bool unreadable = false;
};

struct Listing {
    std::string rootText;
    int rootImagePair = kCardRootImagePair;
    bool expanded = false; // false: the root is shown alone
    std::vector<ListingEntry> entries;
    // N64: the totals line after the root, at the top level; missing when the listing stopped.
    std::optional<std::string> totals;
    int totalsImagePair = kCardTotalsImagePair;
    // The frames (PlayStation: directory frames, then title or icon frames of saves) or pak pages
    // (N64) that could not be read, in order.
    std::vector<int> unreadableFrames;
    CardMode mode = CardMode::PlayStation;
};

// The entry at a list position (1-based rows under the root), or none.
const ListingEntry* entryAtRow(const Listing& listing, int row);

// Copy, paste (onto the entry) and delete act only on entries whose contents were read.
bool mayTransfer(const ListingEntry& entry);
// The blocks, in chain order, of the PlayStation save listed at a list position of a card
// listing; none when the position is not part of a listed save.
std::vector<int> listedSaveBlocks(const Listing& listing, int position);

// The game of an entry's save as the panels and the text form show it beside the entry: the
// product code and region of a PlayStation save's first block ("SLUS-00594, North America"), the
// game code and publisher code of an N64 note ("NSME, 01"); empty when the entry names none.
std::string gameText(const ListingEntry& entry);
// The same in ever shorter forms, for a panel too narrow for the whole text: the whole text, then
// the product code with the region's short name ("SLUS-00594 US"), then the product code alone.
// A form that would say no less than the one before is left out; an N64 note's text has one form,
// an entry that names no game none.
std::vector<std::string> gameTextForms(const ListingEntry& entry);

// The text form: the root, the entries indented by two blanks with their note lines by four, then
// the totals line; every line followed by a line feed. withGames: each entry that has a game text
// shows it in brackets after its own, as the command-line tool prints a listing.
std::string listingText(const Listing& listing, bool withGames = false);

} // namespace ombrel::ops
