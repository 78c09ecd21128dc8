#pragma once
// Layout of an N64 controller pak: 128 pages of 256 bytes. Pages 0..4 are system pages
// (ID area, inode table and its copy, note table); pages 5..127 hold note data.
#include <cstddef>
#include <cstdint>

namespace ombrel::n64 {

inline constexpr std::size_t kPageSize = 256;                   // bytes per page
inline constexpr std::size_t kPageCount = 128;                  // pages on a pak
inline constexpr std::size_t kPakSize = kPageSize * kPageCount; // 32,768
inline constexpr int kFirstDataPage = 5;
inline constexpr int kLastDataPage = 127;
inline constexpr int kDataPageCount = kLastDataPage - kFirstDataPage + 1; // 123
inline constexpr int kMaxNotes = 16;

// System pages.
inline constexpr int kIdPage = 0;
inline constexpr int kInodePage = 1;
inline constexpr int kInodeCopyPage = 2;
inline constexpr int kNotePage0 = 3; // note entries 0..7
inline constexpr int kNotePage1 = 4; // note entries 8..15

// ID area (page 0): a 32-byte ID block at 32, with copies at 96, 128 and 192.
inline constexpr std::size_t kIdBlockSize = 32;
inline constexpr std::size_t kIdBlockOffsets[4] = {32, 96, 128, 192};
inline constexpr std::size_t kIdFormatOffset = 24; // within the block: 0, 1, 1 on a sound pak
inline constexpr std::uint8_t kIdFormatBytes[3] = {0, 1, 1}; // as consoles and our format write
inline constexpr std::uint8_t kIdEmulatorFormatBytes[3] = {0xFF, 0xFF, 1}; // as emulators write
inline constexpr std::size_t kIdChecksumOffset = 28;  // within the block: big-endian word sum 0..27
inline constexpr std::size_t kIdChecksum2Offset = 30; // within the block: 0xFFF2 - first checksum
inline constexpr std::size_t kIdChecksumWords = 14;   // words summed for the ID checksum
inline constexpr std::uint16_t kIdChecksumComplement = 0xFFF2;

// Inode table (page 1, copied on page 2): entry n is the 2 bytes at 2n (high) and 2n+1 (low).
inline constexpr std::size_t kInodeChecksumOffset = 1; // low byte of the sum of bytes 10..255
inline constexpr std::size_t kInodeFirstDataByte = 10; // bytes 0..9 are the system pages' entries
inline constexpr std::uint8_t kInodeLastPage = 1;      // low byte: last page of its note
inline constexpr std::uint8_t kInodeFreePage = 3;      // low byte: free page (entry 00 03)

// Note table (pages 3 and 4 back to back): 16 entries of 32 bytes.
inline constexpr std::size_t kNoteEntrySize = 32;
inline constexpr std::size_t kNoteTableSize = kNoteEntrySize * kMaxNotes; // 512
inline constexpr std::size_t kNoteGameCodeOffset = 0;                     // four characters
inline constexpr std::size_t kNoteGameCodeSize = 4;
inline constexpr std::size_t kNotePublisherOffset = 4; // two characters
inline constexpr std::size_t kNotePublisherSize = 2;
inline constexpr std::size_t kNoteStartPageOffset = 7;  // low byte of the first page; 0 = unused
inline constexpr std::size_t kNoteExtensionOffset = 12; // first character of the extension
inline constexpr std::size_t kNoteNameOffset = 16;      // pak character codes
inline constexpr std::size_t kNoteNameSize = 16;

// Character codes of note names.
inline constexpr std::uint8_t kNameCharFirst = 0x0F; // blank
inline constexpr std::uint8_t kNameCharLast = 0x33;  // 'Z'

} // namespace ombrel::n64
