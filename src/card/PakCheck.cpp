/*
 * Gathers a pak's system pages through a frame source and leaves the verdict to the in-memory ID
 * area check.
 */
#include "card/PakCheck.h"
#include "card/N64Layout.h"
#include <array>

namespace ombrel {

std::optional<PakIdAreaCheck> CheckPak(FrameSource& pak) {
    using Page = std::array<Byte, n64::kPageSize>;
    Page page0{};
    Page inodePage{};
    Page inodeCopyPage{};
    // The chain stops at the first failed read, so no later page is requested.
    if (!pak.readFrame(n64::kIdPage, page0) || !pak.readFrame(n64::kIdPage, page0) ||
        !pak.readFrame(n64::kInodePage, inodePage) ||
        !pak.readFrame(n64::kInodeCopyPage, inodeCopyPage))
        return std::nullopt;
    PakIdAreaCheck check = checkPakIdArea(page0, inodePage, inodeCopyPage);
    check.inodeTablesDiffer = inodePage != inodeCopyPage;
    return check;
}

} // namespace ombrel
