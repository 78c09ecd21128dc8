#include "card/PakCheck.h"
#include "card/PakIdBlock.h"
#include "card/PakInode.h"
#include <array>

namespace ombrel {

bool CheckPak(FrameSource& pak) {
    std::array<Byte, n64::kPageSize> page{};
    if (!pak.readFrame(n64::kIdPage, page))
        return false;
    bool usable = idFormatBytesValid(page) && idCopiesAgree(page);
    if (!pak.readFrame(n64::kIdPage, page))
        return false;
    usable = usable && idChecksumValid(page);
    for (int inodePage : {n64::kInodePage, n64::kInodeCopyPage}) {
        if (!pak.readFrame(unsigned(inodePage), page))
            return false;
        usable = usable && inodeChecksumValid(page);
    }
    return usable;
}

} // namespace ombrel
