#pragma once
// Layout of a PlayStation memory card: 1,024 frames of 128 bytes in 16 blocks of 64 frames.
// Block 0 is the system block (header frame 0, directory frames 1..15); blocks 1..15 hold saves.
#include <cstddef>
#include <cstdint>

namespace ombrel::ps {

inline constexpr std::size_t kFrameSize = 128;                            // bytes per frame
inline constexpr std::size_t kFramesPerBlock = 64;                        // frames per block
inline constexpr std::size_t kBlockCount = 16;                            // blocks on a card
inline constexpr std::size_t kFrameCount = kFramesPerBlock * kBlockCount; // 1,024
inline constexpr std::size_t kBlockSize = kFramesPerBlock * kFrameSize;   // 8,192
inline constexpr std::size_t kCardSize = kBlockCount * kBlockSize;        // 131,072
inline constexpr int kFirstSaveBlock = 1;                                 // blocks 1..15 hold saves
inline constexpr int kLastSaveBlock = 15;
inline constexpr int kSaveBlockCount = 15;

// Header frame (frame 0).
inline constexpr std::size_t kHeaderFrame = 0;
inline constexpr std::uint8_t kMagic0 = 0x4D; // 'M'
inline constexpr std::uint8_t kMagic1 = 0x43; // 'C'

// Directory frame k (frame k, 1 <= k <= 15) describes block k.
inline constexpr std::size_t kDirStateOffset = 0;      // BlockState
inline constexpr std::size_t kDirSaveSizeOffset = 4;   // first block: the save's bytes, LE 32-bit
inline constexpr std::size_t kDirSizeOffset = 4;       // 32-bit little-endian save size in bytes
inline constexpr std::size_t kDirLinkOffset = 8;       // next block - 1, or kNoLink
inline constexpr std::size_t kDirLinkHighOffset = 9;   // written 0xFF with the link on a last block
inline constexpr std::size_t kDirChecksumOffset = 127; // XOR of bytes 0..126
// The save's file name: a two-letter region, the product code, then the game's own part.
inline constexpr std::size_t kDirFileNameOffset = 10;
inline constexpr std::size_t kDirFileNameSize = 20;
inline constexpr std::size_t kDirProductCodeOffset = 12;
inline constexpr std::size_t kDirProductCodeSize = 10;

// Block states.
inline constexpr std::uint8_t kFirstBlock = 0x51;     // first or only block of a save
inline constexpr std::uint8_t kMiddleBlock = 0x52;    // middle block of a save
inline constexpr std::uint8_t kLastBlock = 0x53;      // last block of a save
inline constexpr std::uint8_t kFreeBlockMask = 0xA0;  // both bits set: a free block
inline constexpr std::uint8_t kNeverUsedBlock = 0xA0; // free since formatting
inline constexpr std::uint8_t kNoLink = 0xFF;         // no further block

inline constexpr bool isFreeState(std::uint8_t state) {
    return (state & kFreeBlockMask) == kFreeBlockMask;
}

// Title frame: frame 0 of a save's first block.
inline constexpr std::size_t kTitleNullMarkOffset = 0; // both bits of 0xA0 set: "Game %1, NULL"
inline constexpr std::size_t kIconFlagOffset = 2;      // kAnimatedIcon: three icon frames
inline constexpr std::uint8_t kAnimatedIcon = 0x13;
inline constexpr std::size_t kTitleOffset = 4;      // Shift-JIS title, zero-ended
inline constexpr std::size_t kTitleLastOffset = 92; // decoding never looks beyond this byte
inline constexpr std::size_t kIdentitySize = 96;    // bytes 0..95 decide "the same game"
inline constexpr std::size_t kIconFrameCount = 3;   // frames 1..3 of the first block
inline constexpr std::size_t kFirstIconFrame = 1;

inline constexpr std::size_t kIconBytes = kIconFrameCount * kFrameSize; // 384

// Directory frame 1 serves as the card's fingerprint: it changes with almost every save change.
inline constexpr std::size_t kFingerprintFrame = 1;

inline constexpr std::size_t frameOfBlock(int block) {
    return std::size_t(block) * kFramesPerBlock;
}
inline constexpr bool isSaveBlock(int block) {
    return block >= kFirstSaveBlock && block <= kLastSaveBlock;
}

} // namespace ombrel::ps
