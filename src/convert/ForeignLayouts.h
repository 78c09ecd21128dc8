#pragma once
// Layouts of the card, pak and single-save files that other programs write.
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include <cstddef>
#include <cstdint>

namespace ombrel::convert {

// PSP/Vita card: a 128-byte header that starts 00 50 4D 56 and gives its own length in byte 4,
// then a raw PlayStation card.
inline constexpr std::size_t kPspHeaderSize = 128;
inline constexpr std::uint8_t kPspMagic[] = {0x00, 0x50, 0x4D, 0x56};
inline constexpr std::size_t kPspHeaderLengthOffset = 4;
inline constexpr std::size_t kPspFileSize = kPspHeaderSize + ps::kCardSize; // 131,200

// Four paks in one file: controllers 1..4 in order.
inline constexpr int kPakSlots = 4;
inline constexpr std::size_t kFourPakSize = kPakSlots * n64::kPakSize; // 131,072

// The combined save file of one emulator: EEPROM, the four paks, SRAM, flash.
inline constexpr std::size_t kCombinedEepromSize = 2048;
inline constexpr std::size_t kCombinedPaksOffset = kCombinedEepromSize;
inline constexpr std::size_t kCombinedSramSize = 32768;
inline constexpr std::size_t kCombinedFlashSize = 131072;
inline constexpr std::size_t kCombinedSize =
    kCombinedEepromSize + kFourPakSize + kCombinedSramSize + kCombinedFlashSize; // 296,960

// Single PlayStation save, directory form (.mcs): the directory frame of the save's first
// block, then its blocks in chain order.
inline constexpr std::size_t kMcsHeaderSize = ps::kFrameSize;
// Single PlayStation save of cheat and save devices: the save's directory name (NUL-ended, at
// most 20 characters) in bytes 0..20, a title nothing reads in 21..53, then its blocks.
inline constexpr std::size_t kDeviceHeaderSize = 54;
inline constexpr std::size_t kDeviceNameSize = 21;
// Single N64 note (.note): its note-table entry with bytes 6 and 7 set to CA FE, then its pages
// in chain order.
inline constexpr std::size_t kNoteFileHeaderSize = n64::kNoteEntrySize;
inline constexpr std::size_t kNoteFileMarkOffset = 6;
inline constexpr std::uint8_t kNoteFileMark[] = {0xCA, 0xFE};

// A PS2 card, without and with its error-correction bytes: never read as a card, only told.
inline constexpr std::size_t kPs2CardSize = std::size_t(8) << 20;
inline constexpr std::size_t kPs2CardWithEccSize = kPs2CardSize / 512 * 528;

static_assert(kPspFileSize == 131200 && kFourPakSize == 131072 && kCombinedSize == 296960);

} // namespace ombrel::convert
