#include "card/PakInode.h"
#include <cstdint>
#include <cstring>

namespace ombrel {

namespace {
std::size_t lowByteIndex(int dataPage) {
    return 2 * std::size_t(dataPage) + 1;
}
} // namespace

// The bytes are summed eight at a time: the table is read on every step of a delete, and one
// byte at a time is slow in the checked builds the fuzz targets use.
Byte inodeChecksum(ConstBytes inodeTable) {
    constexpr std::size_t kSummed = n64::kPageSize - n64::kInodeFirstDataByte;
    const Byte* data = inodeTable.subspan(n64::kInodeFirstDataByte, kSummed).data();
    constexpr std::uint64_t kAlternateBytes = 0x00FF00FF00FF00FFu;
    constexpr std::uint64_t kAddLanes = 0x0001000100010001u;
    unsigned sum = 0;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= kSummed; at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        // Four 16-bit lanes of two bytes each, then all four lanes added into the top one.
        const std::uint64_t pairs = (word & kAlternateBytes) + ((word >> 8) & kAlternateBytes);
        sum += unsigned((pairs * kAddLanes) >> 48);
    }
    for (; at < kSummed; ++at)
        sum += data[at];
    return lowByte(sum);
}

void setInodeChecksum(Bytes inodeTable) {
    inodeTable[n64::kInodeChecksumOffset] = inodeChecksum(inodeTable);
}

bool inodeChecksumValid(ConstBytes inodeTable) {
    return inodeTable[n64::kInodeChecksumOffset] == inodeChecksum(inodeTable);
}

Byte inodeLink(ConstBytes inodeTable, int dataPage) {
    return inodeTable[lowByteIndex(dataPage)];
}

void setInodeLink(Bytes inodeTable, int dataPage, Byte link) {
    inodeTable[lowByteIndex(dataPage)] = link;
}

void markInodeFree(Bytes inodeTable, int dataPage) {
    inodeTable[lowByteIndex(dataPage) - 1] = 0;
    inodeTable[lowByteIndex(dataPage)] = n64::kInodeFreePage;
}

} // namespace ombrel
