#include "ops/CardSavePaste.h"
#include "card/PakInode.h"
#include "card/PakPaste.h"
#include "ops/CardDirectory.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

CardTransferOutcome refuse(UserInteraction& user, int textId) {
    ask(user, textId, Buttons::Ok, MessageIcon::Error);
    return {TransferResult::Refused, textId, false};
}

CardTransferOutcome ended(const CheckedCard& card) {
    return {card.stopped() ? TransferResult::Stopped : TransferResult::Done, 0, card.written()};
}

// --- PlayStation ---------------------------------------------------------------------------

// A save on the card whose title frame (bytes 0..95) is the copied save's.
bool sameGameOnCard(CheckedCard& card, const ps::DirectoryTables& tables, ConstBytes titleFrame,
                    bool& readFailed) {
    PsFrame frame;
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        if (tables.state[std::size_t(b)] != ps::kFirstBlock)
            continue;
        if (!card.readFrame(unsigned(ps::frameOfBlock(b)), frame)) {
            readFailed = true;
            return false;
        }
        if (std::equal(frame.begin(), frame.begin() + ps::kIdentitySize, titleFrame.begin()))
            return true;
    }
    return false;
}

// Where the save's blocks go, and the final form of their directory frames.
struct PsPastePlan {
    std::vector<int> targets;    // block of the save's i-th block
    std::vector<PsFrame> frames; // directory frame of targets[i] as it ends up
    std::vector<int> leftovers;  // blocks of an overwritten save beyond the pasted ones
};

Byte chainState(std::size_t i, std::size_t count) {
    if (i == 0)
        return ps::kFirstBlock;
    return i + 1 == count ? ps::kLastBlock : ps::kMiddleBlock;
}

// The copied directory frames with the states of a chain of `targets`, each linked on as
// `links` says, the last ending the chain.
void finishFrames(const SaveClipboard& clipboard, const std::vector<Byte>& links,
                  PsPastePlan& plan) {
    const std::size_t count = plan.targets.size();
    for (std::size_t i = 0; i < count; ++i) {
        PsFrame frame = clipboard.directoryFrames[i];
        frame[ps::kDirStateOffset] = chainState(i, count);
        frame[ps::kDirLinkOffset] = i + 1 < count ? links[i] : ps::kNoLink;
        if (i + 1 == count)
            frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        ps::sealDirectoryFrame(frame);
        plan.frames.push_back(frame);
    }
}

// Over the save at span: its own links stay, the blocks beyond the pasted ones are freed.
PsPastePlan planOverwrite(const SaveClipboard& clipboard, const ps::DirectoryTables& tables,
                          const ps::SaveSpan& span, std::size_t need) {
    PsPastePlan plan;
    std::vector<Byte> links;
    for (int i = 0; i < span.blockCount; ++i) {
        const int block = tables.blockAt(span.firstPosition + i);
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

// Into the first free blocks in ascending order, whichever free position was chosen.
PsPastePlan planFreeBlocks(const SaveClipboard& clipboard, const ps::DirectoryTables& tables,
                           std::size_t need) {
    PsPastePlan plan;
    std::vector<Byte> links;
    for (int i = 1; i <= ps::kSaveBlockCount && plan.targets.size() < need; ++i) {
        const int block = tables.FreeList[std::size_t(i)];
        if (!ps::isSaveBlock(block))
            break;
        if (!plan.targets.empty())
            links.push_back(Byte(block - 1));
        plan.targets.push_back(block);
    }
    if (plan.targets.size() == need)
        finishFrames(clipboard, links, plan);
    return plan;
}

void writePsSave(CheckedCard& card, OperationContext& context, const SaveClipboard& clipboard,
                 const PsPastePlan& plan) {
    TransferProgress progress(context.user);
    progress.show(std::string(str::text(str::kProgressCopying)),
                  int(plan.targets.size() * ps::kFramesPerBlock));
    ConstBytes blocks = ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize);
    for (std::size_t i = 0; i < plan.targets.size(); ++i) {
        const std::size_t first = ps::frameOfBlock(plan.targets[i]);
        for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f) {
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
    for (int block : plan.leftovers)
        if (!ps::MarkBlockDeleted(card, block))
            return;
}

CardTransferOutcome pastePsSave(CheckedCard& card, OperationContext& context,
                                const SaveClipboard& clipboard, int position) {
    PsCardDirectory directory;
    if (!readPsCardDirectory(card, directory))
        return ended(card);
    const ps::DirectoryTables& tables = directory.tables;
    bool readFailed = false;
    const ConstBytes title =
        ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize, ps::kIdentitySize);
    if (sameGameOnCard(card, tables, title, readFailed))
        return refuse(context.user, str::kSameGameTwice);
    if (readFailed)
        return ended(card);

    const std::size_t need = clipboard.psBlockCount();
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    PsPastePlan plan;
    if (span.blockCount > 0) {
        Message question{std::string(str::text(str::kProgramTitle)),
                         std::string(str::text(str::kOverwriteSaveQuestion)), Buttons::OkCancel,
                         MessageIcon::Warning, true};
        if (context.user.showMessage(question) != Answer::Ok)
            return {};
        if (std::size_t(span.blockCount) < need)
            return refuse(context.user, str::kNotEnoughSpace);
        plan = planOverwrite(clipboard, tables, span, need);
    } else {
        plan = planFreeBlocks(clipboard, tables, need);
        if (plan.targets.size() < need)
            return refuse(context.user, str::kNotEnoughSpace);
    }
    writePsSave(card, context, clipboard, plan);
    return ended(card);
}

// --- N64 -----------------------------------------------------------------------------------

bool sameNoteOnPak(CheckedCard& card, const PakTables& pak, ConstBytes firstPage,
                   bool& readFailed) {
    std::array<Byte, n64::kPageSize> page;
    for (int note = 1; note <= pak.noteCount(); ++note) {
        const int start = pak.startPage(note);
        if (!isPakDataPage(start))
            continue;
        if (!card.readFrame(unsigned(start), page)) {
            readFailed = true;
            return false;
        }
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
        if (!card.writeFrame(
                unsigned(plan.pages[i]),
                ConstBytes(clipboard.data).subspan(i * n64::kPageSize, n64::kPageSize)))
            return;
        progress.step();
    }
    const ConstBytes notes(plan.directory.noteTable);
    if (card.writeFrame(n64::kInodePage, plan.directory.inodeTable) &&
        card.writeFrame(n64::kInodeCopyPage, plan.directory.inodeTable) &&
        card.writeFrame(n64::kNotePage0, notes.first(n64::kPageSize)))
        card.writeFrame(n64::kNotePage1, notes.subspan(n64::kPageSize));
}

CardTransferOutcome pasteNote(CheckedCard& card, OperationContext& context,
                              const SaveClipboard& clipboard) {
    PakCardDirectory directory;
    if (!readPakCardDirectory(card, directory, true))
        return ended(card);
    bool readFailed = false;
    if (sameNoteOnPak(card, directory.pak, ConstBytes(clipboard.data).first(n64::kPageSize),
                      readFailed))
        return refuse(context.user, str::kSameGameTwice);
    if (readFailed)
        return ended(card);
    const PakPastePlan plan = planPakPaste(directory.pak, directory.tables,
                                           int(clipboard.n64PageCount()), clipboard.noteEntry);
    switch (plan.refusal) {
    case PakPasteRefusal::None:
        break;
    case PakPasteRefusal::TooManyNotes:
        return refuse(context.user, str::kSixteenNotesOnly);
    case PakPasteRefusal::NotEnoughSpace:
    case PakPasteRefusal::NothingToPaste:
        return refuse(context.user, str::kNotEnoughSpace);
    }
    writeNote(card, context, clipboard, plan);
    return ended(card);
}

} // namespace

CardTransferOutcome PasteSave(OperationContext& context, const SaveClipboard& clipboard,
                              int position) {
    if (!clipboard.holdsCompleteSave() || clipboard.mode != context.reader.CardMode()) {
        ask(context.user, str::kPasteWithNothingCopied, Buttons::Ok, MessageIcon::Information);
        return {TransferResult::Refused, str::kPasteWithNothingCopied, false};
    }
    CheckedCard card(context);
    if (!card.start())
        return ended(card);
    if (context.reader.isPlayStation())
        return pastePsSave(card, context, clipboard, position);
    return pasteNote(card, context, clipboard);
}

} // namespace ombrel::ops
