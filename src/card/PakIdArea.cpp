/*
 * Judges and repairs the ID area of a pak from bytes in memory. checkPakIdArea collects four
 * separate findings, and state() ranks them: the primary block and the inode checksum decide
 * whether the pak is formatted, the other two only whether it is damaged.
 */
#include "card/PakIdArea.h"
#include "card/N64Layout.h"
#include "card/PakIdBlock.h"
#include "card/PakInode.h"
#include <algorithm>
#include <iterator>

namespace ombrel {

namespace {

ConstBytes primaryBlock(ConstBytes page0) {
    return page0.subspan(n64::kIdBlockOffsets[0], n64::kIdBlockSize);
}

// The second checksum as older files carry it: the 16-bit sum of 0xFFFF - w over the non-zero
// words w of the checksummed part.
std::uint16_t olderSecondChecksum(ConstBytes idBlock) {
    unsigned sum = 0;
    for (std::size_t w = 0; w < n64::kIdChecksumWords; ++w)
        if (std::uint16_t word = readBe16(idBlock.data() + 2 * w); word != 0)
            sum += 0xFFFFu - word;
    // With no zero word among the 14 this equals 0xFFF2 minus the first checksum; each zero word
    // skipped makes it one higher. Words 1 and 2 with twelve zeros give 0xFFFB here, against
    // 0xFFEF.
    return std::uint16_t(sum);
}

bool primaryBlockHolds(ConstBytes page0) {
    ConstBytes block = primaryBlock(page0);
    // A blank block would pass both sums (the older one has no word to add up).
    if (std::all_of(block.begin(), block.end(), [](Byte b) { return b == 0; }))
        return false;
    const std::uint16_t first = idChecksum(block);
    if (readBe16(block.data() + n64::kIdChecksumOffset) != first)
        return false;
    const std::uint16_t second = readBe16(block.data() + n64::kIdChecksum2Offset);
    // The subtraction is done in int and goes negative for a first checksum above 0xFFF2, so it is
    // cut back to 16 bits before comparing.
    return second == std::uint16_t(n64::kIdChecksumComplement - first) ||
           second == olderSecondChecksum(block);
}

} // namespace

PakIdAreaState PakIdAreaCheck::state() const {
    if (!primaryHolds || !inodeHolds)
        return PakIdAreaState::Unformatted;
    return copiesDiffer || formatBytesDiffer ? PakIdAreaState::Damaged : PakIdAreaState::Sound;
}

PakIdAreaCheck checkPakIdArea(ConstBytes page0, ConstBytes inodePage, ConstBytes inodeCopyPage) {
    PakIdAreaCheck check;
    // The untouched result has both holds flags false, which state() reports as Unformatted.
    if (page0.size() < n64::kPageSize || inodePage.size() < n64::kPageSize ||
        inodeCopyPage.size() < n64::kPageSize)
        return check;
    check.primaryHolds = primaryBlockHolds(page0);
    check.inodeHolds = inodeChecksumValid(inodePage) || inodeChecksumValid(inodeCopyPage);
    check.copiesDiffer = !idCopiesAgree(page0);
    check.formatBytesDiffer = !idFormatBytesValid(page0);
    return check;
}

PakIdAreaState classifyPakIdArea(ConstBytes page0, ConstBytes inodePage, ConstBytes inodeCopyPage) {
    return checkPakIdArea(page0, inodePage, inodeCopyPage).state();
}

void repairPakIdArea(Bytes page0) {
    if (page0.size() < n64::kPageSize)
        return;
    Bytes block = page0.subspan(n64::kIdBlockOffsets[0], n64::kIdBlockSize);
    // Has to run before the copying so that the copies receive the new checksums. The first
    // checksum is rewritten too, with the same value if the block held.
    setIdChecksums(block);
    for (std::size_t copy = 1; copy < std::size(n64::kIdBlockOffsets); ++copy)
        std::copy(block.begin(), block.end(), page0.begin() + n64::kIdBlockOffsets[copy]);
}

} // namespace ombrel
