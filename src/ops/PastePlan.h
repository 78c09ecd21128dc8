#pragma once
// What the card's paste and the database file's paste decide alike, each then writing in its own
// way and order.
//
// PlayStation: where the copied save's blocks go, and the final form of their directory frames:
// over the save listed at a position (its blocks keep their own links, the chain ends at the
// last block pasted, and its blocks beyond the pasted ones are left over to be freed), or into
// the first free blocks in ascending order. N64: the text that refuses a pak's paste plan.
#include "card/PakPaste.h"
#include "card/PsDirectory.h"
#include "ops/SaveClipboard.h"
#include "platform/UserInteraction.h"
#include <array>
#include <vector>

namespace ombrel::ops {

// The state of the directory frame of block i (from 0) of a save of count blocks.
Byte chainState(std::size_t i, std::size_t count);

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

// A paste at a listing position: over the save listed there once the user said OK to
// overwriting it (refused first, without the question, when it has fewer blocks than the copied
// save), else into the first free blocks (refused when too few are free). A refusal is told
// here.
struct PsPasteDecision {
    enum class Kind { Paste, Declined, Refused };
    Kind kind = Kind::Declined;
    int refusalText = 0; // the refusal told
    PsPastePlan plan;    // what a paste writes
};
PsPasteDecision decidePsPaste(UserInteraction& user, const SaveClipboard& clipboard,
                              const ps::DirectoryTables& tables, int position);

// The text that refuses a pak paste plan; 0 when the plan can be written.
int pakPasteRefusalText(PakPasteRefusal refusal);

} // namespace ombrel::ops
