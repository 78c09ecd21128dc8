#pragma once
// The listing of a PlayStation directory as both panels and the command-line tool present it:
// one entry per list position with its text and image pair, and which save's icon each listed
// block shows.
#include "card/FrameSource.h"
#include "card/IconDecoder.h"
#include "card/PsDirectory.h"
#include "card/TitleDecoder.h"
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ps {

// Image pairs of the panels' image lists.
inline constexpr int kTitleImagePair = 2;
inline constexpr int kPageImagePair = 5;
inline constexpr int kNullImagePair = 4;

enum class EntryKind { Title, MiddlePage, LastPage, Null };

struct DirectoryEntry {
    int position = 0; // list position 1..15
    int block = 0;    // the block listed there, 0 when the position names none
    EntryKind kind = EntryKind::Null;
    std::string text;
    int imagePair = kNullImagePair;
};

enum class ListingSide {
    Card, // every position 1..15 is an entry; one that names no block reads "Null"
    File, // a position that names no block gets no entry
};

// The title text of the save whose first block is given.
using TitleLookup = std::function<std::string(int block)>;

std::vector<DirectoryEntry> listEntries(const DirectoryTables& tables, const TitleLookup& titleOf,
                                        ListingSide side);

// A title lookup that reads the first block's title frame from a frame source and decodes it
// with the given cut rule; an unreadable frame reads as zeros (an empty title). The lookup keeps
// a reference to the source and must not outlive it.
TitleLookup titlesFrom(FrameSource& source, TitleCut cut);

// For each icon slot s (list position s + 1): the first block of the save whose icon the listed
// block shows, or 0 for a position that is not part of a save.
using IconOwners = std::array<int, kSaveBlockCount>;
IconOwners iconOwners(const DirectoryTables& tables);

// The icon of every slot, each save's icon read once, the blocks taken in ascending order. A slot
// without a save, or whose save's frames cannot be read, holds nothing. When given, goOn is asked
// before each block 1..15 (whether or not it starts a save); the pass ends where it says no.
using IconSlots = std::array<std::optional<SaveIcon>, kSaveBlockCount>;
IconSlots readIconSlots(FrameSource& source, const DirectoryTables& tables,
                        const std::function<bool()>& goOn = {});

} // namespace ombrel::ps
