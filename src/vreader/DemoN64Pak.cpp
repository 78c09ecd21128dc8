// A formatted N64 controller pak with three made-up notes; one note's pages run out of order.
#include "card/N64Layout.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <string_view>

namespace ombrel::vreader {

namespace {

using namespace n64;

// Note entry fields that the program copies but does not interpret.
constexpr std::size_t kNoteGameCodeOffset = 0;  // four ASCII characters
constexpr std::size_t kNotePublisherOffset = 4; // two ASCII characters
constexpr std::size_t kNoteStatusOffset = 8;
constexpr Byte kNoteInUse = 0x02;
// Pak character codes of names.
constexpr Byte kNameBlank = kNameCharFirst;
// The letters follow the ten digits directly, as 0x10 + 10 is 0x1A: '3' becomes 0x13 and 'C'
// becomes 0x1C.
constexpr Byte kNameDigit0 = 0x10;
constexpr Byte kNameLetterA = 0x1A;
// The made-up serial bytes at the start of the ID block.
constexpr std::size_t kIdSerialSize = kIdFormatOffset;

// The pages are listed in chain order, not sorted, and there must be at least one. The game code
// needs at least four characters, since writeNote copies four without checking.
struct DemoNote {
    std::string_view gameCode;
    std::string_view name;
    std::vector<int> pages;
};

// The pointer stays valid while the pak is filled, because the vector gets its full size at the
// start and is not resized. The page number is not checked.
Byte* pageAt(std::vector<Byte>& pak, int page) {
    return pak.data() + std::size_t(page) * kPageSize;
}

// Anything but capitals and digits, lower-case letters included, becomes a blank.
Byte nameCode(char c) {
    if (c >= 'A' && c <= 'Z')
        return Byte(kNameLetterA + (c - 'A'));
    if (c >= '0' && c <= '9')
        return Byte(kNameDigit0 + (c - '0'));
    return kNameBlank;
}

void writeIdArea(std::vector<Byte>& pak) {
    Byte block[kIdBlockSize] = {};
    for (std::size_t i = 0; i < kIdSerialSize; ++i)
        block[i] = Byte(0x5A ^ (i * 37));
    std::copy_n(kIdFormatBytes, 3, block + kIdFormatOffset);
    // The sum reads the block's leading words, so their contents must be in place first. It wraps
    // at 16 bits: 0xFFFF + 2 gives 1.
    std::uint16_t sum = 0;
    for (std::size_t w = 0; w < kIdChecksumWords; ++w)
        sum = std::uint16_t(sum + readBe16(block + 2 * w));
    writeBe16(block + kIdChecksumOffset, sum);
    // The two stored values add up to kIdChecksumComplement modulo 65536.
    writeBe16(block + kIdChecksum2Offset, std::uint16_t(kIdChecksumComplement - sum));
    for (std::size_t at : kIdBlockOffsets)
        std::copy_n(block, kIdBlockSize, pageAt(pak, kIdPage) + at);
}

// Has to run after the last change to the page table, or the checksum and the copy would be out of
// date. The checksum is stored before the page is copied, so both pages carry it.
void sealInodeTable(std::vector<Byte>& pak) {
    Byte* inodes = pageAt(pak, kInodePage);
    unsigned sum = 0;
    for (std::size_t i = kInodeFirstDataByte; i < kPageSize; ++i)
        sum += inodes[i];
    inodes[kInodeChecksumOffset] = lowByte(sum);
    std::copy_n(inodes, kPageSize, pageAt(pak, kInodeCopyPage));
}

void writeNote(std::vector<Byte>& pak, std::size_t slot, const DemoNote& note) {
    Byte* inodes = pageAt(pak, kInodePage);
    for (std::size_t i = 0; i < note.pages.size(); ++i) {
        const bool last = i + 1 == note.pages.size();
        // An entry takes two bytes, and the second names the next page. For pages 7, 9, 8, byte 15
        // holds 9, byte 19 holds 8 and byte 17 holds the end mark.
        const std::size_t entry = 2 * std::size_t(note.pages[i]);
        inodes[entry] = 0;
        inodes[entry + 1] = last ? kInodeLastPage : Byte(note.pages[i + 1]);
        Byte* data = pageAt(pak, note.pages[i]);
        for (std::size_t b = 0; b < kPageSize; ++b)
            data[b] = Byte(b * 5 + std::size_t(note.pages[i]) * 17);
    }
    Byte* entry = pageAt(pak, kNotePage0) + slot * kNoteEntrySize;
    std::copy_n(note.gameCode.begin(), 4, entry + kNoteGameCodeOffset);
    entry[kNotePublisherOffset] = '0';
    entry[kNotePublisherOffset + 1] = '1';
    entry[kNoteStartPageOffset] = Byte(note.pages.front());
    entry[kNoteStatusOffset] = kNoteInUse;
    // A longer name is cut so that its last byte stays zero, as do the bytes after a shorter one.
    for (std::size_t i = 0; i < std::min(note.name.size(), kNoteNameSize - 1); ++i)
        entry[kNoteNameOffset + i] = nameCode(note.name[i]);
}

} // namespace

std::vector<Byte> demoN64Pak() {
    std::vector<Byte> pak(kPakSize, 0);
    writeIdArea(pak);
    Byte* inodes = pageAt(pak, kInodePage);
    // Marks the data pages as free before the notes are written; the other way round, this loop
    // would wipe out their chains. The first byte of each entry is already zero.
    for (int page = kFirstDataPage; page <= kLastDataPage; ++page)
        inodes[2 * page + 1] = kInodeFreePage;
    writeNote(pak, 0, {"NDGE", "GARDEN DIARY", {5, 6}});
    writeNote(pak, 1, {"NDSR", "STAR RACE 3", {7, 9, 8}});
    writeNote(pak, 2, {"NDPB", "PUZZLE BOX", {10}});
    sealInodeTable(pak);
    return pak;
}

} // namespace ombrel::vreader
