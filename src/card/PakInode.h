#pragma once
// Reading and sealing the inode table of an N64 pak (page 1, copied on page 2).
#include "card/N64Layout.h"
#include "platform/Bytes.h"

namespace ombrel {

constexpr bool isPakDataPage(int page) {
    return page >= n64::kFirstDataPage && page <= n64::kLastDataPage;
}

// The low byte of the sum of the data pages' entries (bytes 10..255).
Byte inodeChecksum(ConstBytes inodeTable);
void setInodeChecksum(Bytes inodeTable);
bool inodeChecksumValid(ConstBytes inodeTable);

// The low byte of the entry of a data page: the next page, the last-page mark or the free mark.
Byte inodeLink(ConstBytes inodeTable, int dataPage);
void setInodeLink(Bytes inodeTable, int dataPage, Byte link);
// Writes the whole entry as free (0x00, 0x03).
void markInodeFree(Bytes inodeTable, int dataPage);

} // namespace ombrel
