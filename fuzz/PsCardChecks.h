/*
 * Region lists steer fuzz bytes to the frames the parsers read, and the same list gathers a seed,
 * so its bytes land back where they came from. The checks take tables or entries already built and
 * hand each rule to require. They change nothing, so a target can repeat them after an edit.
 */
#pragma once
// What the PlayStation targets share: where a card image's parsed parts lie, and the invariants
// of the directory tables and of a listing built from them.
#include "FuzzInput.h"
#include "card/PsDirectory.h"
#include "card/PsEntries.h"
#include <array>
#include <vector>

namespace ombrel::fuzz {

// Header and directory frames first, then the title and icon frames of every save block, each
// at `base` within the buffer.
inline std::vector<Region> psCardRegions(std::size_t base) {
    // Directory frames are numbered like their blocks and frame 0 is the header, so the last
    // block's number plus one counts them: 16 for blocks 1 to 15.
    constexpr std::size_t kDirectoryFrames = ps::kLastSaveBlock + 1;
    constexpr std::size_t kSaveFramesRead = ps::kFirstIconFrame + ps::kIconFrameCount;
    std::vector<Region> regions{{base, kDirectoryFrames * ps::kFrameSize}};
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b)
        regions.push_back(
            {base + ps::frameOfBlock(b) * ps::kFrameSize, kSaveFramesRead * ps::kFrameSize});
    return regions;
}

inline bool isListedBlock(Byte b) {
    return b == ps::kNoBlock || ps::isSaveBlock(b);
}

inline void checkDirectoryTables(const ps::DirectoryTables& tables) {
    // Both counters are indexed by block number, so the range checks below must pass before a
    // block is used as an index. kNoBlock is not counted, since several positions may be empty.
    std::array<int, ps::kTableSize> listed{};
    std::array<int, ps::kTableSize> free{};
    for (int p = ps::kFirstSaveBlock; p <= ps::kLastSaveBlock; ++p) {
        Byte block = tables.DisplayOrder[std::size_t(p)];
        Byte freeBlock = tables.FreeList[std::size_t(p)];
        require(isListedBlock(block), "display order names a save block or none");
        require(isListedBlock(freeBlock), "free list names a save block or none");
        if (block != ps::kNoBlock)
            require(++listed[block] == 1, "a block is listed once at most");
        if (freeBlock != ps::kNoBlock) {
            require(++free[freeBlock] == 1, "a block is free once at most");
            require(ps::isFreeState(tables.state[freeBlock]), "free list holds free blocks");
        }
        require(tables.blockAt(p) == (block == ps::kNoBlock ? 0 : block), "blockAt agrees");

        // A blockCount of 0 means no save here. With firstPosition 3 and blockCount 2 the save
        // covers positions 3 and 4: p = 4 passes as 4 < 5, p = 5 fails.
        ps::SaveSpan save = ps::saveAtPosition(tables, p);
        require(save.blockCount >= 0, "save size is not negative");
        if (save.blockCount > 0) {
            require(save.firstPosition >= ps::kFirstSaveBlock && save.firstPosition <= p &&
                        p < save.firstPosition + save.blockCount &&
                        save.firstPosition + save.blockCount <= ps::kLastSaveBlock + 1,
                    "a save spans list positions that hold the position asked for");
            require(tables.state[std::size_t(tables.blockAt(save.firstPosition))] ==
                        ps::kFirstBlock,
                    "a save starts at a first block");
        }
        int next = ps::chainSuccessor(tables, p);
        require(next == 0 || ps::isSaveBlock(next), "a chain goes on to a save block or ends");
    }
    require(tables.blockAt(0) == 0 && tables.blockAt(ps::kLastSaveBlock + 1) == 0,
            "positions outside the list name no block");
}

inline void checkEntries(const std::vector<ps::DirectoryEntry>& entries, ps::ListingSide side) {
    require(entries.size() <= std::size_t(ps::kSaveBlockCount), "at most 15 entries");
    // A card listing keeps its empty positions, with block 0, so its length is fixed; a file
    // listing leaves them out.
    if (side == ps::ListingSide::Card)
        require(entries.size() == std::size_t(ps::kSaveBlockCount), "a card lists 15 entries");
    // Starting from 0 forces the first position to be at least 1, and the strict comparison
    // rejects repeats: 1, 3, 3 fails at the second 3.
    int previous = 0;
    for (const ps::DirectoryEntry& e : entries) {
        require(e.position > previous && e.position <= ps::kLastSaveBlock,
                "entries in ascending list positions");
        previous = e.position;
        require(e.block == 0 || ps::isSaveBlock(e.block), "an entry names a save block or none");
        require(side == ps::ListingSide::Card || e.block != 0, "a file lists no empty position");
    }
}

inline void checkIconOwners(const ps::DirectoryTables& tables) {
    ps::IconOwners owners = ps::iconOwners(tables);
    // Owner 0 means no owner. The block test comes first so that state is indexed only by a save
    // block's number.
    for (int owner : owners)
        require(owner == 0 || (ps::isSaveBlock(owner) && tables.state[owner] == ps::kFirstBlock),
                "an icon belongs to the first block of a save");
}

} // namespace ombrel::fuzz
