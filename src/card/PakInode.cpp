#include "card/PakInode.h"
#include <numeric>

namespace ombrel {

namespace {
std::size_t lowByteIndex(int dataPage) {
    return 2 * std::size_t(dataPage) + 1;
}
} // namespace

Byte inodeChecksum(ConstBytes inodeTable) {
    auto data =
        inodeTable.subspan(n64::kInodeFirstDataByte, n64::kPageSize - n64::kInodeFirstDataByte);
    return lowByte(std::accumulate(data.begin(), data.end(), 0u));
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
