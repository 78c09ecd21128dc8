/*
 * Reads a card's directory frames into block tables, orders the blocks for display and edits
 * single frames. A scan fills state and link first, and buildDisplayOrder derives the two lists
 * from them, so a later change to state or link needs it run again. Listing, orphan count and save
 * lookup all follow chains through chainSuccessor, which keeps them to the same links. The frame
 * edits change bytes, not the tables, and renew the checksum last.
 */
#include "card/PsDirectory.h"
#include "card/SaveCodes.h"
#include <algorithm>

namespace ombrel::ps {

void DirectoryTables::reset() {
    state.fill(kNoBlock);
    link.fill(kNoBlock);
    FreeList.fill(kNoBlock);
    DisplayOrder.fill(0);
}

int DirectoryTables::blockAt(int position) const {
    if (!isSaveBlock(position))
        return 0;
    int block = DisplayOrder[std::size_t(position)];
    return isSaveBlock(block) ? block : 0;
}

int chainSuccessor(const DirectoryTables& tables, int block) {
    if (!isSaveBlock(block))
        return 0;
    // A link byte of 2 leads to block 3; 0xFF gives 256, which is no save block and ends the
    // chain.
    int next = tables.link[std::size_t(block)] + 1; // the link holds the next block minus 1
    if (!isSaveBlock(next))
        return 0;
    Byte nextState = tables.state[std::size_t(next)];
    if (isFreeState(nextState) || nextState == kFirstBlock)
        return 0;
    return next;
}

int orphanBlockCount(const DirectoryTables& tables) {
    std::array<bool, kTableSize> reached{};
    for (int first = kFirstSaveBlock; first <= kLastSaveBlock; ++first) {
        if (tables.state[std::size_t(first)] != kFirstBlock)
            continue;
        int block = first;
        for (int steps = 0; steps < kSaveBlockCount && block != 0; ++steps) {
            reached[std::size_t(block)] = true;
            block = chainSuccessor(tables, block);
            // The rest of the chain from a reached block was marked when that block was first met,
            // by this save or an earlier one.
            if (block != 0 && reached[std::size_t(block)])
                break;
        }
    }
    int orphans = 0;
    for (int b = kFirstSaveBlock; b <= kLastSaveBlock; ++b) {
        const Byte s = tables.state[std::size_t(b)];
        orphans += (s == kMiddleBlock || s == kLastBlock) && !reached[std::size_t(b)];
    }
    return orphans;
}

void buildDisplayOrder(DirectoryTables& tables) {
    std::array<bool, kTableSize> listed{};
    int listedCount = 0;
    auto list = [&](int block) {
        tables.DisplayOrder[std::size_t(++listedCount)] = Byte(block);
        listed[std::size_t(block)] = true;
    };

    int freeCount = 0;
    for (int b = kFirstSaveBlock; b <= kLastSaveBlock; ++b)
        tables.FreeList[std::size_t(b)] = kNoBlock;
    // If block 1 starts a save that goes on to block 3 and the other blocks are free, the order is
    // 1, 3, 2, 4 and so on.
    for (int b = kFirstSaveBlock; b <= kLastSaveBlock; ++b) {
        Byte state = tables.state[std::size_t(b)];
        if (isFreeState(state)) {
            tables.FreeList[std::size_t(++freeCount)] = Byte(b);
        } else if (state == kFirstBlock) {
            list(b);
            // Every listed block is distinct, so this ends after at most 15 blocks.
            for (int next = chainSuccessor(tables, b); next != 0 && !listed[std::size_t(next)];
                 next = chainSuccessor(tables, next))
                list(next);
        }
    }
    // Free blocks are never part of a chain, so saves and free blocks together fit in 15.
    for (int i = 1; i <= freeCount; ++i)
        list(tables.FreeList[std::size_t(i)]);
    // Blocks that are neither free nor reached from a first block, such as orphans, are not listed
    // and leave these positions over.
    for (int p = listedCount + 1; p <= kLastSaveBlock; ++p)
        tables.DisplayOrder[std::size_t(p)] = kNoBlock;
}

bool DirectoryBytes::allRead() const {
    return std::find(unreadable.begin(), unreadable.end(), true) == unreadable.end();
}

DirectoryBytes readDirectoryBytes(FrameSource& source, int firstFrame) {
    DirectoryBytes bytes;
    std::array<Byte, kFrameSize> frame;
    for (std::size_t b = std::size_t(std::max(firstFrame, 0)); b < kTableSize; ++b) {
        frame.fill(0);
        if (!source.readFrame(unsigned(b), frame)) {
            // A failed read may have left part of a frame behind, so it is zeroed again.
            frame.fill(0);
            bytes.unreadable[b] = true;
        }
        bytes.state[b] = frame[kDirStateOffset];
        bytes.link[b] = frame[kDirLinkOffset];
        bytes.productCode[b] = saveCodesOf(frame);
    }
    return bytes;
}

bool ScanDirectory(FrameSource& source, DirectoryTables& tables,
                   std::array<bool, kTableSize>* unreadable, ProductCodes* codes) {
    tables.reset();
    const DirectoryBytes bytes = readDirectoryBytes(source, kFirstSaveBlock);
    for (std::size_t b = kFirstSaveBlock; b < kTableSize; ++b) {
        tables.state[b] = bytes.state[b];
        tables.link[b] = bytes.link[b];
    }
    buildDisplayOrder(tables);
    if (unreadable)
        *unreadable = bytes.unreadable;
    if (codes)
        *codes = bytes.productCode;
    // The tables are filled and ordered even when a frame failed, so the readable frames can still
    // be listed after a false result.
    return bytes.allRead();
}

bool ScanPasteTables(FrameSource& source, DirectoryTables& first, DirectoryTables& PasteTables) {
    first.reset();
    return ScanDirectory(source, PasteTables);
}

// Walks back to the save's first block, then forward to its last, accepting a neighbour only where
// the chain links the two. In the order 1, 3, 2 with block 1 linking to 3, position 2 gives a save
// of two blocks at position 1. Position 3 holds a free block that block 3 does not lead to, so it
// gives the empty span.
SaveSpan saveAtPosition(const DirectoryTables& tables, int position) {
    int block = tables.blockAt(position);
    if (block == 0)
        return {};
    int first = position;
    while (tables.state[std::size_t(tables.blockAt(first))] != kFirstBlock) {
        // blockAt(0) is 0, so the walk back cannot pass the start of the list.
        int previous = tables.blockAt(first - 1);
        if (previous == 0 || chainSuccessor(tables, previous) != tables.blockAt(first))
            return {};
        --first;
    }
    int count = 1;
    while (first + count <= kLastSaveBlock) {
        int next = tables.blockAt(first + count);
        if (next == 0 || chainSuccessor(tables, tables.blockAt(first + count - 1)) != next)
            break;
        ++count;
    }
    if (position >= first + count)
        return {};
    return {first, count};
}

Byte DirectoryChecksum(DirectoryFrame frame) {
    return xorBytes(frame.first(kDirChecksumOffset));
}

void sealDirectoryFrame(std::span<Byte, kFrameSize> frame) {
    frame[kDirChecksumOffset] = DirectoryChecksum(frame);
}

void setSaveSize(std::span<Byte, kFrameSize> frame, std::size_t blocks) {
    writeLe32(frame.data() + kDirSizeOffset, std::uint32_t(blocks * kBlockSize));
    // The size bytes are part of the checksummed range, so sealing must follow the write.
    sealDirectoryFrame(frame);
}

bool MarkBlockDeleted(FrameSource& source, int block) {
    if (!isSaveBlock(block))
        return false;
    std::array<Byte, kFrameSize> frame{};
    if (!source.readFrame(unsigned(block), frame))
        return false;
    // Only this frame changes: its link byte stays, and each further block of a save needs its own
    // call. Tables scanned earlier keep the old state until the next scan.
    frame[kDirStateOffset] = Byte(kFreeBlockMask | (frame[kDirStateOffset] & 0x0F));
    sealDirectoryFrame(frame);
    return source.writeFrame(unsigned(block), frame);
}

bool IsFormatted(DirectoryFrame headerFrame) {
    return headerFrame[0] == kMagic0 && headerFrame[1] == kMagic1;
}

bool takeCardFingerprint(FrameSource& source, CardFingerprint& fingerprint) {
    fingerprint.fill(0);
    if (source.readFrame(unsigned(kFingerprintFrame), fingerprint))
        return true;
    fingerprint.fill(0);
    return false;
}

} // namespace ombrel::ps
