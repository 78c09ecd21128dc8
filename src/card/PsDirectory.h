#pragma once
// The directory of a PlayStation card: the block tables parsed from directory frames 1..15 (or
// from a database file's header mirrors), the display order and free list built from them, and
// the few directory edits the card needs.
//
// Chains come from outside bytes and are followed defensively: a link outside blocks 1..15 ends
// the chain, and a chain never enters a block that is free, that starts a save of its own, or
// that is already listed. Every block is therefore listed at most once, a loop ends where it
// closes, and a block claimed by two saves stays with the save whose first block is lower.
#include "card/FrameSource.h"
#include "card/PsLayout.h"
#include "card/SaveCodes.h"
#include "platform/Bytes.h"
#include <array>
#include <span>
#include <string>

namespace ombrel::ps {

inline constexpr std::size_t kTableSize = kBlockCount; // entry 0 of every table is not used
inline constexpr Byte kNoBlock = 0xFF;                 // a list position that names no block

struct DirectoryTables {
    std::array<Byte, kTableSize> state;        // entry b: BlockState of block b
    std::array<Byte, kTableSize> link;         // entry b: link byte of block b
    std::array<Byte, kTableSize> DisplayOrder; // position p (1..15): the block listed p-th
    std::array<Byte, kTableSize> FreeList;     // position i (1..15): the i-th free block

    DirectoryTables() { reset(); }
    // state, link and FreeList all kNoBlock, DisplayOrder all 0: the tables describe no card.
    void reset();
    // The block at list position p, or 0 when p is outside 1..15 or names no block.
    int blockAt(int position) const;
};

using DirectoryFrame = std::span<const Byte, kFrameSize>;
using CardFingerprint = std::array<Byte, kFrameSize>;

// The block the chain goes on to after `block`, or 0 when the chain ends there (no link, a link
// outside 1..15, or a target that is free or the first block of another save).
int chainSuccessor(const DirectoryTables& tables, int block);

// Blocks whose state marks them as the middle or last block of a save that no save's chain
// reaches (left by a paste that stopped in its directory writes): space in use by no save.
int orphanBlockCount(const DirectoryTables& tables);

// Builds DisplayOrder and FreeList (positions 1..15) from the state and link entries: each save
// as its chain in ascending order of first block, then the free blocks in ascending order.
// Positions left over name no block (kNoBlock).
void buildDisplayOrder(DirectoryTables& tables);

// The state and link bytes of directory frames firstFrame..15 as read (entries before firstFrame
// stay 0). A frame that cannot be read gives zeros and is flagged.
using ProductCodes = std::array<SaveCodes, kTableSize>;
struct DirectoryBytes {
    std::array<Byte, kTableSize> state{};
    std::array<Byte, kTableSize> link{};
    std::array<bool, kTableSize> unreadable{};
    ProductCodes productCode; // from each frame's file name (see saveCodesOf)
    bool allRead() const;
};
DirectoryBytes readDirectoryBytes(FrameSource& source, int firstFrame);

// Resets the tables and fills them from directory frames 1..15 of the source. A frame that
// cannot be read counts as all zeros (an unusable block); the result is false then, and
// unreadable (when given) flags those frames. codes (when given) gets each frame's product code.
[[nodiscard]] bool ScanDirectory(FrameSource& source, DirectoryTables& tables,
                                 std::array<bool, kTableSize>* unreadable = nullptr,
                                 ProductCodes* codes = nullptr);

// The scan that starts a paste onto the card: the first set is reset so that it describes no
// card until the next refresh, and the card's directory goes into PasteTables.
[[nodiscard]] bool ScanPasteTables(FrameSource& source, DirectoryTables& first,
                                   DirectoryTables& PasteTables);

// The save a list position belongs to: the position of its first block and its number of
// blocks. blockCount is 0 when the position is not part of a save.
struct SaveSpan {
    int firstPosition = 0;
    int blockCount = 0;
};
SaveSpan saveAtPosition(const DirectoryTables& tables, int position);

// XOR of bytes 0..126 of a directory frame.
Byte DirectoryChecksum(DirectoryFrame frame);
// Writes the frame's checksum into byte 127.
void sealDirectoryFrame(std::span<Byte, kFrameSize> frame);
// Sets the save size of a first block's directory frame to what `blocks` blocks hold (a save file
// may carry a size its data does not have) and seals the frame.
void setSaveSize(std::span<Byte, kFrameSize> frame, std::size_t blocks);

// Marks block's directory frame deleted: the state keeps its low nibble under the free bits, and
// the checksum is renewed. False (and nothing written) for a block outside 1..15 or a failed
// read; otherwise the result of the write.
[[nodiscard]] bool MarkBlockDeleted(FrameSource& source, int block);

// A card is formatted when its header frame starts with "MC".
bool IsFormatted(DirectoryFrame headerFrame);

// Bytes 0..127 of directory frame 1. False when the frame cannot be read (the print is then
// all zeros).
[[nodiscard]] bool takeCardFingerprint(FrameSource& source, CardFingerprint& fingerprint);

} // namespace ombrel::ps
