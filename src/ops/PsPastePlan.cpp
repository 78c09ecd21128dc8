/*
 * Plans a PlayStation paste as three lists: the target blocks, their finished directory frames and
 * the blocks left over. Each planner collects targets and links first, then finishFrames builds
 * frames in the same order, so that frames[i] belongs to targets[i]. Nothing is written here.
 */
#include "ops/PsPastePlan.h"

namespace ombrel::ops {

namespace {

Byte chainState(std::size_t i, std::size_t count) {
    if (i == 0)
        return ps::kFirstBlock;
    return i + 1 == count ? ps::kLastBlock : ps::kMiddleBlock;
}

// The copied directory frames with the states of a chain of the plan's targets, each linked on
// as `links` says, the last ending the chain.
void finishFrames(const SaveClipboard& clipboard, const std::vector<Byte>& links,
                  PsPastePlan& plan) {
    const std::size_t count = plan.targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto frame = clipboard.directoryFrames[i];
        frame[ps::kDirStateOffset] = chainState(i, count);
        frame[ps::kDirLinkOffset] = i + 1 < count ? links[i] : ps::kNoLink;
        if (i + 1 == count)
            frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        ps::sealDirectoryFrame(frame);
        plan.frames.push_back(frame);
    }
}

} // namespace

PsPastePlan planPsOverwrite(const SaveClipboard& clipboard, const ps::DirectoryTables& tables,
                            const ps::SaveSpan& span) {
    const std::size_t need = clipboard.psBlockCount();
    PsPastePlan plan;
    std::vector<Byte> links;
    for (int i = 0; i < span.blockCount; ++i) {
        const int block = tables.blockAt(span.firstPosition + i);
        // For a two-block save over one of four blocks, the first two blocks become targets and
        // the other two leftovers. The second target's old link is collected too, but finishFrames
        // ends the chain there.
        if (std::size_t(i) < need) {
            plan.targets.push_back(block);
            links.push_back(tables.link[std::size_t(block)]);
        } else {
            plan.leftovers.push_back(block);
        }
    }
    finishFrames(clipboard, links, plan);
    return plan;
}

PsPastePlan planPsFreeBlocks(const SaveClipboard& clipboard, const ps::DirectoryTables& tables) {
    const std::size_t need = clipboard.psBlockCount();
    PsPastePlan plan;
    std::vector<Byte> links;
    for (int i = 1; i <= ps::kSaveBlockCount && plan.targets.size() < need; ++i) {
        const int block = tables.FreeList[std::size_t(i)];
        // The first entry that is no save block ends the free list, so the targets may still be
        // too few after the loop.
        if (!ps::isSaveBlock(block))
            break;
        if (!plan.targets.empty())
            links.push_back(Byte(block - 1));
        plan.targets.push_back(block);
    }
    if (plan.targets.size() < need)
        plan.targets.clear();
    else
        finishFrames(clipboard, links, plan);
    return plan;
}

} // namespace ombrel::ops
