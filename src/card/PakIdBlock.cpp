/*
 * Seals an ID block with its checksum pair, writes it to its four places on page 0 and tests a
 * page as read. The checksums must go in before the copies are placed, because the block is copied
 * as it stands.
 */
#include "card/PakIdBlock.h"
#include <algorithm>

namespace ombrel {

namespace {
ConstBytes firstCopy(ConstBytes page0) {
    return page0.subspan(n64::kIdBlockOffsets[0], n64::kIdBlockSize);
}
} // namespace

std::uint16_t idChecksum(ConstBytes idBlock) {
    unsigned sum = 0;
    for (std::size_t w = 0; w < n64::kIdChecksumWords; ++w)
        sum += readBe16(idBlock.data() + 2 * w);
    return std::uint16_t(sum);
}

void setIdChecksums(Bytes idBlock) {
    std::uint16_t sum = idChecksum(idBlock);
    writeBe16(idBlock.data() + n64::kIdChecksumOffset, sum);
    // A sum of 0x1234 gives 0xEDBE here; a sum above 0xFFF2 wraps within 16 bits.
    writeBe16(idBlock.data() + n64::kIdChecksum2Offset,
              std::uint16_t(n64::kIdChecksumComplement - sum));
}

void placeIdBlockCopies(Bytes page0, ConstBytes idBlock) {
    for (std::size_t at : n64::kIdBlockOffsets)
        std::copy_n(idBlock.begin(), n64::kIdBlockSize, page0.begin() + at);
}

bool idFormatBytesValid(ConstBytes page0) {
    // Looks at the first copy alone; idCopiesAgree ties the other three to it.
    auto format = firstCopy(page0).subspan(n64::kIdFormatOffset, std::size(n64::kIdFormatBytes));
    return std::equal(format.begin(), format.end(), std::begin(n64::kIdFormatBytes)) ||
           std::equal(format.begin(), format.end(), std::begin(n64::kIdEmulatorFormatBytes));
}

bool idCopiesAgree(ConstBytes page0) {
    ConstBytes first = firstCopy(page0);
    return std::all_of(
        std::begin(n64::kIdBlockOffsets) + 1, std::end(n64::kIdBlockOffsets),
        [&](std::size_t at) { return std::equal(first.begin(), first.end(), page0.begin() + at); });
}

} // namespace ombrel
