/*
 * Writes the clipboard's save onto the card. PasteSave checks the clipboard and starts the card;
 * then each mode reads the directory, looks for the same save, makes a plan and writes it. Nothing
 * is written before the plan is accepted, so a refusal leaves the card unchanged. The writing
 * helpers return nothing and simply end at a failed write: the CheckedCard keeps the stop, and
 * card.outcome() hands it to the caller.
 */
#include "ops/CardSavePaste.h"
#include "card/PakInode.h"
#include "card/PakPaste.h"
#include "ops/CardDirectory.h"
#include "ops/PastePlan.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

// --- PlayStation ---------------------------------------------------------------------------

// A save on the card whose title frame (bytes 0..95) is the copied save's.
bool sameGameOnCard(CheckedCard& card, const ps::DirectoryTables& tables, ConstBytes titleFrame,
                    bool& readFailed) {
    PsFrame frame;
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        // Only a save's first block begins with the title frame; the other blocks hold nothing to
        // compare and are not read.
        if (tables.state[std::size_t(b)] != ps::kFirstBlock)
            continue;
        if (!card.readFrame(unsigned(ps::frameOfBlock(b)), frame)) {
            // A plain false would mean that the save is not on the card. The flag tells the caller
            // that the search broke off instead.
            readFailed = true;
            return false;
        }
        if (std::equal(frame.begin(), frame.begin() + ps::kIdentitySize, titleFrame.begin()))
            return true;
    }
    return false;
}

void writePsSave(CheckedCard& card, OperationContext& context, const SaveClipboard& clipboard,
                 const PsPastePlan& plan) {
    TransferProgress progress(context.user);
    // The total counts data frames only; the directory writes that follow take no step.
    progress.show(std::string(str::text(str::kProgressCopying)),
                  int(plan.targets.size() * ps::kFramesPerBlock));
    // Without the lead, offset 0 is the first frame of the save's first block.
    ConstBytes blocks = ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize);
    for (std::size_t i = 0; i < plan.targets.size(); ++i) {
        const std::size_t first = ps::frameOfBlock(plan.targets[i]);
        for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f) {
            // Source and target advance together: for i = 1 and f = 2 the data starts
            // (kFramesPerBlock + 2) * kFrameSize bytes into blocks and goes to the third frame of
            // the second target block.
            if (!card.writeFrame(
                    unsigned(first + f),
                    blocks.subspan((i * ps::kFramesPerBlock + f) * ps::kFrameSize, ps::kFrameSize)))
                return;
            progress.step();
        }
    }
    // The first block's frame makes the save: it goes last, when its chain is in place.
    for (std::size_t i = plan.targets.size(); i-- > 0;)
        if (!card.writeFrame(unsigned(plan.targets[i]), plan.frames[i]))
            return;
    // Runs only after the new directory frames are written; a stop before this leaves the leftover
    // blocks' marks as they were.
    for (int block : plan.leftovers)
        if (!ps::MarkBlockDeleted(card, block))
            return;
}

TransferOutcome pastePsSave(CheckedCard& card, OperationContext& context,
                                const SaveClipboard& clipboard, int position) {
    PsCardDirectory directory;
    if (!readPsCardDirectory(card, directory))
        return card.outcome();
    const ps::DirectoryTables& tables = directory.tables;
    bool readFailed = false;
    const ConstBytes title =
        ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize, ps::kIdentitySize);
    // Comes before the decision, which may ask about overwriting. The search includes the target,
    // so pasting a save over its own copy is refused too.
    if (sameGameOnCard(card, tables, title, readFailed))
        return refuseTransfer(context.user, str::kSameGameTwice);
    // Must be tested before going on, or a search that broke off would count as one that found
    // nothing.
    if (readFailed)
        return card.outcome();

    const PsPasteDecision decision = decidePsPaste(context.user, clipboard, tables, position);
    // decidePsPaste has the user at hand itself, so its refusal is passed on without another call
    // to refuseTransfer.
    if (decision.kind != PsPasteDecision::Kind::Paste)
        return {TransferResult::Refused, decision.refusalText, false, {}};
    writePsSave(card, context, clipboard, decision.plan);
    return card.outcome();
}

// --- N64 -----------------------------------------------------------------------------------

bool sameNoteOnPak(CheckedCard& card, const PakTables& pak, ConstBytes firstPage,
                   bool& readFailed) {
    std::array<Byte, n64::kPageSize> page;
    for (int note = 1; note <= pak.noteCount(); ++note) {
        const int start = pak.startPage(note);
        // A note whose start is not a data page has no first page to compare, so it is passed
        // over.
        if (!isPakDataPage(start))
            continue;
        if (!card.readFrame(unsigned(start), page)) {
            readFailed = true;
            return false;
        }
        // The whole page must match: a single differing byte makes it another note.
        if (std::equal(page.begin(), page.end(), firstPage.begin()))
            return true;
    }
    return false;
}

void writeNote(CheckedCard& card, OperationContext& context, const SaveClipboard& clipboard,
               const PakPastePlan& plan) {
    TransferProgress progress(context.user);
    progress.show(std::string(str::text(str::kProgressCopying)), int(plan.pages.size()));
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        // Page i of the clipboard goes to plan.pages[i], whatever page it had on the card it came
        // from: the third one is read at 2 * kPageSize.
        if (!card.writeFrame(
                unsigned(plan.pages[i]),
                ConstBytes(clipboard.data).subspan(i * n64::kPageSize, n64::kPageSize)))
            return;
        progress.step();
    }
    const ConstBytes notes(plan.directory.noteTable);
    // Each write waits for the one before it to succeed. The note table fills two pages and goes
    // last, so the new entry appears after the page chain it points to.
    if (card.writeFrame(n64::kInodePage, plan.directory.inodeTable) &&
        card.writeFrame(n64::kInodeCopyPage, plan.directory.inodeTable) &&
        card.writeFrame(n64::kNotePage0, notes.first(n64::kPageSize)))
        card.writeFrame(n64::kNotePage1, notes.subspan(n64::kPageSize));
}

TransferOutcome pasteNote(CheckedCard& card, OperationContext& context,
                              const SaveClipboard& clipboard) {
    PakCardDirectory directory;
    if (!readPakCardDirectory(card, directory, true))
        return card.outcome();
    bool readFailed = false;
    if (sameNoteOnPak(card, directory.pak, ConstBytes(clipboard.data).first(n64::kPageSize),
                      readFailed))
        return refuseTransfer(context.user, str::kSameGameTwice);
    if (readFailed)
        return card.outcome();
    // This only computes: the plan holds the target pages and complete new tables, and the card
    // changes first in writeNote.
    const PakPastePlan plan = planPakPaste(directory.pak, directory.tables,
                                           int(clipboard.n64PageCount()), clipboard.noteEntry);
    // A text id of 0 means that there is no refusal.
    if (const int refusal = pakPasteRefusalText(plan.refusal))
        return refuseTransfer(context.user, refusal);
    writeNote(card, context, clipboard, plan);
    return card.outcome();
}

} // namespace

TransferOutcome PasteSave(OperationContext& context, const SaveClipboard& clipboard,
                              int position) {
    // The helpers cut pieces out of clipboard.data at fixed offsets without testing its size, so
    // they rely on this check. A save of the other mode gets the same message as an empty
    // clipboard.
    if (!clipboard.holdsCompleteSave() || clipboard.mode != context.reader.CardMode()) {
        ask(context.user, str::kPasteWithNothingCopied, Buttons::Ok, MessageIcon::Information);
        return {TransferResult::Refused, str::kPasteWithNothingCopied, false, {}};
    }
    CheckedCard card(context);
    if (!card.start())
        return card.outcome();
    if (context.reader.isPlayStation())
        return pastePsSave(card, context, clipboard, position);
    return pasteNote(card, context, clipboard);
}

} // namespace ombrel::ops
