/*
 * Works out in memory which blocks a paste takes and what their directory frames will hold,
 * leaving the writing to the caller. decidePsPaste looks up the position, asks or refuses, and
 * calls one of the two planners. Each planner gathers targets and links in step and hands them to
 * finishFrames, which turns the copied frames into their final form. Callers go by kind first,
 * since plan has targets only when kind is Paste.
 */
#include "ops/PastePlan.h"
#include "ops/FrameCheck.h"
#include "res/StringTable.h"

namespace ombrel::ops {

Byte chainState(std::size_t i, std::size_t count) {
    // Tested first so that a save of a single block is kFirstBlock, not kLastBlock; a count of 3
    // gives first, middle, last.
    if (i == 0)
        return ps::kFirstBlock;
    return i + 1 == count ? ps::kLastBlock : ps::kMiddleBlock;
}

namespace {

// The copied directory frames with the states of a chain of the plan's targets, each linked on
// as `links` says, the last ending the chain.
void finishFrames(const SaveClipboard& clipboard, const std::vector<Byte>& links,
                  PsPastePlan& plan) {
    const std::size_t count = plan.targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto frame = clipboard.directoryFrames[i];
        frame[ps::kDirStateOffset] = chainState(i, count);
        // links needs an entry for each target but the last; a surplus one, as planPsOverwrite
        // leaves, is not read.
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
        // With 3 blocks in the span and 2 needed, the first two become targets and the third a
        // leftover. A shorter span would give a short plan without an error, so decidePsPaste
        // compares the sizes beforehand.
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
        if (!ps::isSaveBlock(block))
            break;
        // The link of a block is known only when the next one is found, and it is one less than
        // that block's number: free blocks 2, 5 and 6 give the links 4 and 5.
        if (!plan.targets.empty())
            links.push_back(Byte(block - 1));
        plan.targets.push_back(block);
    }
    // All or nothing: a partial list is dropped, and the empty targets are what decidePsPaste
    // takes as too little space.
    if (plan.targets.size() < need)
        plan.targets.clear();
    else
        finishFrames(clipboard, links, plan);
    return plan;
}

PsPasteDecision decidePsPaste(UserInteraction& user, const SaveClipboard& clipboard,
                              const ps::DirectoryTables& tables, int position) {
    PsPasteDecision decision;
    const auto refuse = [&](int textId) {
        ask(user, textId, Buttons::Ok, MessageIcon::Error);
        decision.kind = PsPasteDecision::Kind::Refused;
        decision.refusalText = textId;
        return decision;
    };
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    if (span.blockCount > 0) {
        // Too small a save is refused before the user is asked whether to overwrite it.
        if (std::size_t(span.blockCount) < clipboard.psBlockCount())
            return refuse(str::kNotEnoughSpace);
        // Returned untouched, decision still has its initial kind, Declined.
        if (!confirmChange(user, str::kOverwriteSaveQuestion))
            return decision;
        decision.plan = planPsOverwrite(clipboard, tables, span);
    } else {
        decision.plan = planPsFreeBlocks(clipboard, tables);
        if (decision.plan.targets.empty())
            return refuse(str::kNotEnoughSpace);
    }
    decision.kind = PsPasteDecision::Kind::Paste;
    return decision;
}

int pakPasteRefusalText(PakPasteRefusal refusal) {
    switch (refusal) {
    case PakPasteRefusal::None:
        return 0;
    case PakPasteRefusal::TooManyNotes:
        return str::kSixteenNotesOnly;
    case PakPasteRefusal::NotEnoughSpace:
    case PakPasteRefusal::NothingToPaste:
        break;
    }
    return str::kNotEnoughSpace;
}

} // namespace ombrel::ops
