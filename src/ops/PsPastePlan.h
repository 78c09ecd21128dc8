#pragma once
// Where a PlayStation paste puts the copied save's blocks, and the final form of their directory
// frames: over the save listed at a position (its blocks keep their own links, the chain ends at
// the last block pasted, and its blocks beyond the pasted ones are left over to be freed), or
// into the first free blocks in ascending order. The card and the database file both paste by
// this plan, each writing it in its own way and order.
#include "card/PsDirectory.h"
#include "ops/SaveClipboard.h"
#include <array>
#include <vector>

namespace ombrel::ops {

struct PsPastePlan {
    std::vector<int> targets;                             // block of the save's i-th block
    std::vector<std::array<Byte, ps::kFrameSize>> frames; // directory frame of targets[i]
    std::vector<int> leftovers; // blocks of an overwritten save beyond the pasted ones
};

// Over the save at span, which must have at least as many blocks as the clipboard's save.
PsPastePlan planPsOverwrite(const SaveClipboard& clipboard, const ps::DirectoryTables& tables,
                            const ps::SaveSpan& span);

// Into the first free blocks; no targets at all when there are too few of them.
PsPastePlan planPsFreeBlocks(const SaveClipboard& clipboard, const ps::DirectoryTables& tables);

} // namespace ombrel::ops
