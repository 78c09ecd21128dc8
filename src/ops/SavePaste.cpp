#include "ops/SavePaste.h"
#include "card/PakInode.h"
#include "card/PakPaste.h"
#include "ops/FrameCheck.h"
#include "ops/PastePlan.h"
#include "ops/SaveCopy.h"
#include "ops/TransferSteps.h"
#include "res/CardSafetyTexts.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ombrel::ops {

namespace {

// --- PlayStation -----------------------------------------------------------------------------

// A save on the medium whose title frame (bytes 0..95) is the copied save's.
bool sameGameThere(FrameSource& frames, const ps::DirectoryTables& tables, ConstBytes titleFrame,
                   bool& readFailed) {
    PsFrame frame;
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        if (tables.state[std::size_t(b)] != ps::kFirstBlock)
            continue;
        if (!frames.readFrame(unsigned(ps::frameOfBlock(b)), frame)) {
            readFailed = true;
            return false;
        }
        if (std::equal(frame.begin(), frame.begin() + ps::kIdentitySize, titleFrame.begin()))
            return true;
    }
    return false;
}

// Every frame the plan writes: the data of its blocks, their directory frames, the leftovers'.
std::vector<unsigned> framesOfPlan(const PsPastePlan& plan) {
    std::vector<unsigned> frames;
    for (int block : plan.targets)
        for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f)
            frames.push_back(unsigned(ps::frameOfBlock(block) + f));
    for (std::size_t i = plan.targets.size(); i-- > 0;)
        frames.push_back(unsigned(plan.targets[i]));
    for (int block : plan.leftovers)
        frames.push_back(unsigned(block));
    return frames;
}

// The directory frames a paste wrote before it stopped, in the order written; putBack() writes
// their old bytes back, the last written first, so that the card lists as before the paste.
struct DirectoryWrites {
    std::vector<unsigned> written;
    bool putBack(SaveMedium& medium, UserInteraction& user,
                 const std::function<ConstBytes(unsigned)>& before) const {
        if (written.empty() || !medium.resumeToPutBack())
            return false;
        for (std::size_t i = written.size(); i-- > 0;)
            if (!medium.frames().writeFrame(written[i], before(written[i])))
                return false;
        ask(user, str::kPasteDirectoryPutBack, Buttons::Ok, MessageIcon::Warning);
        return true;
    }
};

// A paste over a save on the card that stopped may have written over part of it: the user is told
// whether the change's record kept it, so that an undo puts it back. A file takes the whole
// change at its commit or nothing.
void tellOverwriteStopped(SaveMedium& medium, UserInteraction& user) {
    if (medium.side() != Side::Card)
        return;
    const bool kept = medium.journal() && medium.journal()->keepsChange();
    ask(user, kept ? str::kPasteOverSaveStoppedKept : str::kPasteOverSaveStoppedLost, Buttons::Ok,
        MessageIcon::Warning);
}

bool writePsSave(SaveMedium& medium, UserInteraction& user, const SaveClipboard& clipboard,
                 const PsPastePlan& plan, DirectoryWrites& directoryWrites) {
    FrameSource& frames = medium.frames();
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(str::kProgressCopying)),
                      int(plan.targets.size() * ps::kFramesPerBlock));
    ConstBytes blocks = ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize);
    for (std::size_t i = 0; i < plan.targets.size(); ++i) {
        const std::size_t first = ps::frameOfBlock(plan.targets[i]);
        for (std::size_t f = 0; f < ps::kFramesPerBlock; ++f) {
            if (!frames.writeFrame(
                    unsigned(first + f),
                    blocks.subspan((i * ps::kFramesPerBlock + f) * ps::kFrameSize, ps::kFrameSize)))
                return false;
            progress.step();
        }
    }
    // The first block's frame makes the save: it goes last, when its chain is in place.
    for (std::size_t i = plan.targets.size(); i-- > 0;) {
        if (!writeDirectoryFrame(medium, plan.targets[i], plan.frames[i]))
            return false;
        directoryWrites.written.push_back(unsigned(plan.targets[i]));
    }
    for (int block : plan.leftovers)
        if (!freeDirectoryFrame(medium, block, medium.leftovers()))
            return false;
    return true;
}

TransferOutcome pastePsSave(SaveMedium& medium, UserInteraction& user,
                            const SaveClipboard& clipboard, int position, ChangeKind kind) {
    PsCardDirectory directory;
    if (!medium.readPsDirectory(directory))
        return stoppedOutcome(medium);
    bool readFailed = false;
    const ConstBytes title =
        ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize, ps::kIdentitySize);
    if (sameGameThere(medium.frames(), directory.tables, title, readFailed))
        return refuseOutcome(user, str::kSameGameTwice);
    if (readFailed)
        return stoppedOutcome(medium);

    const PsPasteDecision decision = decidePsPaste(user, clipboard, directory.tables, position);
    if (decision.kind != PsPasteDecision::Kind::Paste)
        return {TransferResult::Refused, decision.refusalText, false, {}};
    MediumChange change(medium, kind);
    if (!change.begin(framesOfPlan(decision.plan)))
        return stoppedOutcome(medium);
    DirectoryWrites directoryWrites;
    if (!writePsSave(medium, user, clipboard, decision.plan, directoryWrites)) {
        // A paste into free blocks that stopped in its directory writes leaves blocks that no
        // save reaches: their entries are put back. Over a save, its old blocks hold the new
        // data already, so its old entries would name a save that is gone.
        const bool intoFreeBlocks = decision.plan.leftovers.empty() &&
                                    std::ranges::all_of(decision.plan.targets, [&](int b) {
                                        return ps::isFreeState(directory.tables.state[std::size_t(b)]);
                                    });
        if (intoFreeBlocks)
            (void)directoryWrites.putBack(medium, user, [&](unsigned frame) {
                return ConstBytes(directory.frames[frame]);
            });
        else
            tellOverwriteStopped(medium, user);
        return stoppedOutcome(medium);
    }
    if (!change.finish())
        return stoppedOutcome(medium);
    return doneOutcome(medium, savedTitle(clipboard));
}

// --- N64 -------------------------------------------------------------------------------------

bool sameNoteThere(FrameSource& frames, const PakTables& pak, ConstBytes firstPage,
                   bool& readFailed) {
    std::array<Byte, n64::kPageSize> page;
    for (int note = 1; note <= pak.noteCount(); ++note) {
        const int start = pak.startPage(note);
        if (!isPakDataPage(start))
            continue;
        if (!frames.readFrame(unsigned(start), page)) {
            readFailed = true;
            return false;
        }
        if (std::equal(page.begin(), page.end(), firstPage.begin()))
            return true;
    }
    return false;
}

std::vector<unsigned> pagesOfPlan(const PakPastePlan& plan) {
    std::vector<unsigned> pages(plan.pages.begin(), plan.pages.end());
    pages.insert(pages.end(), std::begin(kPakSystemPages), std::end(kPakSystemPages));
    return pages;
}

bool writeNote(SaveMedium& medium, UserInteraction& user, const SaveClipboard& clipboard,
               const PakPastePlan& plan, DirectoryWrites& directoryWrites) {
    FrameSource& frames = medium.frames();
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(str::kProgressCopying)), int(plan.pages.size()));
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        if (!frames.writeFrame(
                unsigned(plan.pages[i]),
                ConstBytes(clipboard.data).subspan(i * n64::kPageSize, n64::kPageSize)))
            return false;
        progress.step();
    }
    const ConstBytes notes(plan.directory.noteTable);
    const std::pair<unsigned, ConstBytes> tables[] = {
        {n64::kInodePage, plan.directory.inodeTable},
        {n64::kInodeCopyPage, plan.directory.inodeTable},
        {n64::kNotePage0, notes.first(n64::kPageSize)},
        {n64::kNotePage1, notes.subspan(n64::kPageSize)},
    };
    for (const auto& [page, bytes] : tables) {
        if (!frames.writeFrame(page, bytes))
            return false;
        directoryWrites.written.push_back(page);
    }
    return true;
}

TransferOutcome pasteNote(SaveMedium& medium, UserInteraction& user, const SaveClipboard& clipboard,
                          ChangeKind kind) {
    PakCardDirectory directory;
    if (!medium.readPakDirectory(directory, true))
        return stoppedOutcome(medium);
    bool readFailed = false;
    if (sameNoteThere(medium.frames(), directory.pak,
                      ConstBytes(clipboard.data).first(n64::kPageSize), readFailed))
        return refuseOutcome(user, str::kSameGameTwice);
    if (readFailed)
        return stoppedOutcome(medium);
    const PakPastePlan plan = planPakPaste(directory.pak, directory.tables,
                                           int(clipboard.n64PageCount()), clipboard.noteEntry);
    if (const int refusal = pakPasteRefusalText(plan.refusal))
        return refuseOutcome(user, refusal);
    // The inode table's copy as the pak holds it, which may differ from page 1, so that a stop
    // in the table writes puts it back as it was. On the card the page is part of what tells
    // the pak before the first write, so this read takes the place of that one.
    InodeTableBytes inodeCopy{};
    if (!medium.frames().readFrame(n64::kInodeCopyPage, inodeCopy))
        return stoppedOutcome(medium);
    MediumChange change(medium, kind);
    if (!change.begin(pagesOfPlan(plan)))
        return stoppedOutcome(medium);
    DirectoryWrites directoryWrites;
    if (!writeNote(medium, user, clipboard, plan, directoryWrites)) {
        // The pak tables as read: the inode table, its copy and the note table.
        const ConstBytes inodes(directory.tables.inodeTable);
        const ConstBytes notes(directory.tables.noteTable);
        (void)directoryWrites.putBack(medium, user, [&](unsigned page) {
            if (page == unsigned(n64::kNotePage0))
                return notes.first(n64::kPageSize);
            if (page == unsigned(n64::kNotePage1))
                return notes.subspan(n64::kPageSize);
            if (page == unsigned(n64::kInodeCopyPage))
                return ConstBytes(inodeCopy);
            return inodes;
        });
        return stoppedOutcome(medium);
    }
    if (!change.finish())
        return stoppedOutcome(medium);
    return doneOutcome(medium, savedTitle(clipboard));
}

} // namespace

TransferOutcome PasteSave(SaveMedium& medium, UserInteraction& user, const SaveClipboard& clipboard,
                          int position, ChangeKind kind) {
    if (position == 255)
        return {};
    if (!clipboard.hasSave || clipboard.mode != medium.mode() || !clipboard.holdsCompleteSave()) {
        ask(user, str::kPasteWithNothingCopied, Buttons::Ok, MessageIcon::Information);
        return {TransferResult::Refused, str::kPasteWithNothingCopied, false, {}};
    }
    if (!medium.open())
        return stoppedOutcome(medium);
    if (medium.mode() == CardMode::N64)
        return pasteNote(medium, user, clipboard, kind);
    return pastePsSave(medium, user, clipboard, position, kind);
}

} // namespace ombrel::ops
