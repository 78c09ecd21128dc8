/*
 * Makes any one frame of a blank system block from its number alone: the number selects the fill,
 * and the frame is then sealed with its checksum.
 */
#include "card/PsBlankCard.h"
#include "card/PsDirectory.h"
#include <algorithm>

namespace ombrel::ps {

FrameBytes blankSystemFrame(std::size_t frame) {
    FrameBytes bytes{};
    // Frame 0 must be taken here first, as the upper bound in the next test would include it.
    if (frame == kHeaderFrame || frame == kWriteTestFrame) {
        bytes[0] = kMagic0;
        bytes[1] = kMagic1;
    } else if (frame <= std::size_t(kLastSaveBlock)) {
        bytes[kDirStateOffset] = kNeverUsedBlock;
        bytes[kDirLinkOffset] = kNoLink;
        bytes[kDirLinkHighOffset] = kNoLink;
    } else if (frame <= kSectorListLastFrame) {
        std::fill_n(bytes.begin(), kSectorEntryMarkSize, Byte(0xFF));
        bytes[kDirLinkOffset] = 0xFF;
        bytes[kDirLinkHighOffset] = 0xFF;
    } else if (frame <= kReservedLastFrame) {
        bytes.fill(0xFF);
    } else {
        return bytes;
    }
    // The header gets 0x4D ^ 0x43 = 0x0E. A reserved frame stays all 0xFF, since an odd number of
    // 0xFF bytes XORs to 0xFF.
    sealDirectoryFrame(bytes);
    return bytes;
}

} // namespace ombrel::ps
