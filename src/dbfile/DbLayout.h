#pragma once
// Layouts of the database files: a 64-byte header, a notes area of 256-byte note slots and the
// whole card image. ".GME" holds a PlayStation card, ".N64" an N64 controller pak.
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "platform/CardMode.h"
#include <cstddef>
#include <cstdint>

namespace ombrel::db {

// Header, shared by both kinds.
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr char kSignature[] = "123-456-STD"; // bytes 0..10, then a 0 byte
inline constexpr std::size_t kSignatureLength = 11;
inline constexpr std::size_t kVersionOffset = 16; // 32-bit little-endian 0x00010000
inline constexpr std::uint32_t kVersionValue = 0x00010000;
inline constexpr std::size_t kRestorableOffset = 20;  // 1: Restore writes the image (.GME)
inline constexpr std::size_t kStateMirrorOffset = 21; // byte 21 + k: byte 0 of frame k, k=0..15
inline constexpr std::size_t kLinkMirrorOffset = 37;  // byte 37 + k: link of frame k, k=1..15

// Note slots: at most 255 seven-bit characters and a 0 byte.
inline constexpr std::size_t kNoteSlotSize = 256;
inline constexpr std::size_t kNotesOffset = kHeaderSize; // 64
inline constexpr std::size_t kNoteMaxLength = 255;
inline constexpr std::uint8_t kLineEndBit = 0x80; // set on a character that a line break follows

namespace gme {
inline constexpr std::size_t kNoteSlots = 15; // slot s belongs to card block s + 1
inline constexpr std::size_t kImageOffset = kNotesOffset + kNoteSlots * kNoteSlotSize; // 3,904
inline constexpr std::size_t kFileSize = kImageOffset + ps::kCardSize;                 // 134,976
inline constexpr std::size_t frameOffset(std::size_t frame) {
    return kImageOffset + ps::kFrameSize * frame;
}
inline constexpr std::size_t noteOffset(std::size_t slot) {
    return kNotesOffset + kNoteSlotSize * slot;
}
} // namespace gme

namespace n64file {
inline constexpr std::size_t kNoteSlots = 16; // slot s belongs to the s-th listed save
inline constexpr std::size_t kImageOffset = kNotesOffset + kNoteSlots * kNoteSlotSize; // 4,160
inline constexpr std::size_t kFileSize = kImageOffset + n64::kPakSize;                 // 36,928
inline constexpr std::size_t pageOffset(std::size_t page) {
    return kImageOffset + n64::kPageSize * page;
}
inline constexpr std::size_t noteOffset(std::size_t slot) {
    return kNotesOffset + kNoteSlotSize * slot;
}
inline constexpr std::size_t kInodeTableOffset = pageOffset(n64::kInodePage); // 4,416
inline constexpr std::size_t kNoteTableOffset = pageOffset(n64::kNotePage0);  // 4,928, both pages

// What a newly created file holds beyond the shared header part.
inline constexpr std::uint8_t kNewFileRestorable = 0; // header byte 20
inline constexpr std::size_t kNewFileMirrorSize = 16; // header bytes 21..36
inline constexpr std::uint8_t kNewFileMirrorFill = 3;
inline constexpr std::size_t kNewInodeFillerOffset = 2; // inode bytes 2..7, outside the checksum
inline constexpr std::uint8_t kNewInodeFiller[] = {0x00, 0x13, 0x80, 0x3F, 0x75, 0x40};
} // namespace n64file

// Where the card or pak image starts in the database file of a card mode.
inline constexpr std::size_t imageOffset(CardMode mode) {
    return mode == CardMode::N64 ? n64file::kImageOffset : gme::kImageOffset;
}

static_assert(gme::kImageOffset == 3904 && gme::kFileSize == 134976);
static_assert(n64file::kImageOffset == 4160 && n64file::kFileSize == 36928);
static_assert(n64file::kInodeTableOffset == 4416 && n64file::kNoteTableOffset == 4928);

} // namespace ombrel::db
