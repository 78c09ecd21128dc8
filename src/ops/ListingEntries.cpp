#include "ops/ListingEntries.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {
namespace {

// Deleted never comes out of here: directoryEntry derives it afterwards from the block's state.
EntryKind kindOf(ps::EntryKind kind) {
    switch (kind) {
    case ps::EntryKind::Title:
        return EntryKind::Title;
    case ps::EntryKind::MiddlePage:
        return EntryKind::MiddlePage;
    case ps::EntryKind::LastPage:
        return EntryKind::LastPage;
    case ps::EntryKind::Null:
        break;
    }
    return EntryKind::Null;
}

ListingEntry unreadableEntry(CardMode mode, int frame) {
    ListingEntry entry;
    entry.kind = EntryKind::Unreadable;
    entry.block = frame;
    entry.text = str::format(mode == CardMode::N64 ? str::kUnreadablePage : str::kUnreadableBlock,
                             " " + std::to_string(frame));
    entry.imagePair = kUnreadableImagePair;
    entry.unreadable = true;
    return entry;
}

// Whether a save's chain goes on from its last listed block to a block whose directory frame
// could not be read: the chain was cut there, so the save is not wholly listed.
bool runsIntoUnreadable(const ps::DirectoryTables& tables, int lastBlock,
                        const UnreadableBlocks& unreadable) {
    // A link is one less than the block it leads to, so link 4 means block 5. The range check
    // comes before the lookup because the sum need not be a block number.
    const int next = tables.link[std::size_t(lastBlock)] + 1;
    return ps::isSaveBlock(next) && unreadable[std::size_t(next)];
}

} // namespace

Listing cardRootListing(CardMode mode) {
    Listing listing;
    listing.rootText = std::string(str::text(str::kMemoryCardRoot));
    listing.rootImagePair = kCardRootImagePair;
    listing.totalsImagePair = kCardTotalsImagePair;
    listing.mode = mode;
    return listing;
}

ListingEntry directoryEntry(ps::DirectoryEntry item, const ps::DirectoryTables& tables) {
    ListingEntry entry;
    entry.kind = kindOf(item.kind);
    // A position that names no block stays Null, and the check keeps its block number from being
    // used as an index.
    if (entry.kind == EntryKind::Null && ps::isSaveBlock(item.block)) {
        const Byte state = tables.state[std::size_t(item.block)];
        if (ps::isFreeState(state) && state != ps::kNeverUsedBlock)
            entry.kind = EntryKind::Deleted;
    }
    entry.position = item.position;
    entry.block = item.block;
    entry.count = ps::saveAtPosition(tables, item.position).blockCount;
    entry.text = std::move(item.text);
    entry.imagePair = item.imagePair;
    return entry;
}

void addDirectoryEntries(Listing& listing, const ps::DirectoryTables& tables,
                         const ps::TitleLookup& titleOf, ps::ListingSide side,
                         const UnreadableBlocks& unreadable) {
    // Entries that were in the listing before this call are left alone; the searches below begin
    // here.
    const std::size_t first = listing.entries.size();
    for (ps::DirectoryEntry& item : ps::listEntries(tables, titleOf, side))
        listing.entries.push_back(directoryEntry(std::move(item), tables));

    // A block whose frame could not be read has no state: it is listed where a chain reached it,
    // or else in a position that names no block (there is one for each block listed nowhere).
    std::size_t free = first;
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        if (!unreadable[std::size_t(b)])
            continue;
        auto listed =
            std::find_if(listing.entries.begin() + std::ptrdiff_t(first), listing.entries.end(),
                         [b](const ListingEntry& entry) { return entry.block == b; });
        // The search for a free position resumes where it stopped, as a filled position now has a
        // nonzero block. If blocks 6 and 9 are in no chain and positions 12 and 13 are free, 6
        // goes to 12 and 9 to 13.
        if (listed == listing.entries.end()) {
            while (free < listing.entries.size() && listing.entries[free].block != 0)
                ++free;
            if (free == listing.entries.size())
                continue;
            listed = listing.entries.begin() + std::ptrdiff_t(free);
        }
        ListingEntry entry = unreadableEntry(listing.mode, b);
        // Taken over before the old entry is overwritten, since addIcons picks the slot by
        // position.
        entry.position = listed->position;
        *listed = std::move(entry);
        listing.unreadableFrames.push_back(b);
    }

    // A save that holds such a block, or whose chain runs on into one, is not wholly known.
    for (std::size_t i = first; i < listing.entries.size(); ++i) {
        const ListingEntry& title = listing.entries[i];
        if (title.kind != EntryKind::Title || title.count < 1)
            continue;
        // This relies on a save's entries standing next to each other: a title at index 3 with
        // count 3 covers 3 to 5, so end is 6. The cap keeps a larger count inside the list.
        const std::size_t end = std::min(i + std::size_t(title.count), listing.entries.size());
        bool cut = false;
        for (std::size_t k = i; k < end; ++k)
            cut = cut || listing.entries[k].kind == EntryKind::Unreadable;
        const int last = listing.entries[end - 1].block;
        // Every listed block may be readable while the last one links to an unread frame, which
        // the loop above cannot see.
        cut = cut || (ps::isSaveBlock(last) && runsIntoUnreadable(tables, last, unreadable));
        for (std::size_t k = i; cut && k < end; ++k)
            listing.entries[k].unreadable = true;
    }
}

void addProductCodes(Listing& listing, const ps::ProductCodes& codes) {
    for (ListingEntry& entry : listing.entries) {
        if (entry.kind == EntryKind::Title && ps::isSaveBlock(entry.block)) {
            const SaveCodes& save = codes[std::size_t(entry.block)];
            entry.code = save.code;
            entry.product = save.game.product;
            entry.region = save.game.region;
        }
    }
}

void addIcons(Listing& listing, const ps::IconSlots& icons) {
    for (ListingEntry& entry : listing.entries) {
        if (ps::isSaveBlock(entry.position) && entry.kind != EntryKind::Unreadable)
            entry.icon = icons[std::size_t(entry.position - 1)];
    }
}

void markUnreadableSaveFrames(Listing& listing, const std::vector<int>& failedFrames) {
    constexpr int kFramesPerBlock = int(ps::kFramesPerBlock);
    for (int frame : failedFrames) {
        // With 64 frames to a block, frame 130 belongs to block 2. Directory frames give block 0
        // and are dropped by the check below.
        const int block = frame / kFramesPerBlock;
        if (!ps::isSaveBlock(block))
            continue;
        auto title = std::find_if(listing.entries.begin(), listing.entries.end(),
                                  [block](const ListingEntry& entry) {
                                      return entry.kind == EntryKind::Title && entry.block == block;
                                  });
        if (title == listing.entries.end())
            continue;
        ListingEntry entry = unreadableEntry(listing.mode, block);
        // Position and count carry over, but the title's text, code and icon do not, as the fresh
        // entry leaves them unset.
        entry.position = title->position;
        entry.count = title->count;
        // A count of 0 still covers the title itself, and a count of 3 with two entries left stops
        // at the list's end.
        const auto end = title + std::min<std::ptrdiff_t>(std::max(title->count, 1),
                                                          listing.entries.end() - title);
        *title = std::move(entry);
        for (auto rest = title + 1; rest < end; ++rest)
            rest->unreadable = true;
        if (std::find(listing.unreadableFrames.begin(), listing.unreadableFrames.end(), frame) ==
            listing.unreadableFrames.end())
            listing.unreadableFrames.push_back(frame);
    }
}

ListingEntry pakNoteEntry(const PakNoteItem& note) {
    ListingEntry entry;
    entry.kind = EntryKind::Note;
    entry.position = note.noteNumber;
    entry.block = note.startPage;
    entry.count = note.pageCount;
    entry.text = note.text;
    entry.noteName = note.name;
    entry.imagePair = note.imagePair;
    entry.code = note.gameCode;
    entry.publisher = note.publisher;
    return entry;
}

void addUnreadableEntry(Listing& listing, int frame) {
    ListingEntry entry = unreadableEntry(listing.mode, frame);
    // The position follows from the entries so far, unreadable ones included: after two entries
    // this one gets 3.
    entry.position = int(listing.entries.size()) + 1;
    listing.entries.push_back(std::move(entry));
    listing.unreadableFrames.push_back(frame);
}

} // namespace ombrel::ops
