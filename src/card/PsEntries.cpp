/*
 * Presents the directory tables as a listing and finds the icon for each listed position.
 * listEntries walks the display order and gets title texts through a callback, which titlesFrom
 * can supply from a frame source. readIconSlots first asks iconOwners which save each position
 * belongs to, then reads only the blocks that own an icon. All of it needs tables whose display
 * order has already been built.
 */
#include "card/PsEntries.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ps {
namespace {

// Numbers in the listing texts are given as " %d": a blank, then the number. Appended rather
// than prepended, which GCC 12 misreads as an overlapping copy (-Wrestrict) when optimising.
std::string listingNumber(int n) {
    std::string text(1, ' ');
    text += std::to_string(n);
    return text;
}

} // namespace

std::vector<DirectoryEntry> listEntries(const DirectoryTables& tables, const TitleLookup& titleOf,
                                        ListingSide side) {
    std::vector<DirectoryEntry> entries;
    entries.reserve(kSaveBlockCount);
    // Counts the titles so far. Page entries take this number, which works because the display
    // order puts a save's pages right after its title.
    int game = 0;
    for (int p = kFirstSaveBlock; p <= kLastSaveBlock; ++p) {
        int block = tables.blockAt(p);
        if (block == 0 && side == ListingSide::File)
            continue;
        DirectoryEntry entry;
        entry.position = p;
        entry.block = block;
        // kNoBlock equals none of the three save states, so an empty position falls through to the
        // null entry, as a free block does.
        Byte state = block ? tables.state[std::size_t(block)] : kNoBlock;
        if (state == kFirstBlock) {
            ++game;
            entry.kind = EntryKind::Title;
            entry.text = titleOf(block);
            entry.imagePair = kTitleImagePair;
        } else if (state == kMiddleBlock) {
            entry.kind = EntryKind::MiddlePage;
            entry.text = str::format(str::kMiddlePageOfGame, listingNumber(game));
            entry.imagePair = kPageImagePair;
        } else if (state == kLastBlock) {
            entry.kind = EntryKind::LastPage;
            entry.text = str::format(str::kLastPageOfGame, listingNumber(game));
            entry.imagePair = kPageImagePair;
        } else {
            entry.text = std::string(str::text(str::kNullEntry));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Each call of the lookup reads the frame again; block 3, for example, has its title in frame 192.
TitleLookup titlesFrom(FrameSource& source, TitleCut cut) {
    return [&source, cut](int block) {
        std::array<Byte, kFrameSize> frame{};
        if (!isSaveBlock(block) || !source.readFrame(unsigned(frameOfBlock(block)), frame))
            frame.fill(0);
        return DecodeTitle(std::span(frame).first<kIdentitySize>(), block, cut).text;
    };
}

IconOwners iconOwners(const DirectoryTables& tables) {
    IconOwners owners{};
    for (int p = kFirstSaveBlock; p <= kLastSaveBlock; ++p) {
        SaveSpan save = saveAtPosition(tables, p);
        // Each position of a save gets the same owner: a save of blocks 1 and 3 at positions 1 and
        // 2 sets owners[0] and owners[1] to 1.
        if (save.blockCount > 0)
            owners[std::size_t(p - 1)] = tables.blockAt(save.firstPosition);
    }
    return owners;
}

IconSlots readIconSlots(FrameSource& source, const DirectoryTables& tables,
                        const std::function<bool()>& goOn) {
    IconSlots slots;
    const IconOwners owners = iconOwners(tables);
    for (int block = kFirstSaveBlock; block <= kLastSaveBlock; ++block) {
        // Stopping here keeps the icons read so far; the other slots stay empty.
        if (goOn && !goOn())
            break;
        if (std::find(owners.begin(), owners.end(), block) == owners.end())
            continue;
        const std::optional<SaveIcon> icon = readSaveIcon(source, block);
        // One read serves all positions of the save, so its later blocks show the same icon as its
        // first.
        for (std::size_t s = 0; s < owners.size(); ++s) {
            if (owners[s] == block)
                slots[s] = icon;
        }
    }
    return slots;
}

} // namespace ombrel::ps
