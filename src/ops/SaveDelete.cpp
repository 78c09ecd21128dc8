/*
 * Deletes one save from a medium and writes the last deleted one back. DeleteSave first copies the
 * save, which also finds what to free, then works inside a MediumChange: begin() captures the old
 * directory frames or pak system pages, the save is freed, finish() commits. The caller's record
 * and clipboard are replaced only after finish() succeeds, so a delete that stops leaves both as
 * they were. Undelete sends the captured frames through the same bracket.
 */
#include "ops/SaveDelete.h"
#include "card/PakFreeNote.h"
#include "ops/FrameCheck.h"
#include "ops/SaveCopy.h"
#include "ops/TransferSteps.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

CopyPurpose deletePurpose(const SaveMedium& medium) {
    return medium.mode() == CardMode::N64 ? CopyPurpose::PrepareUndelete : CopyPurpose::Delete;
}

// The directory frames of the save's blocks, first block last: written back in that order, the
// entry that makes the save visible again comes last.
std::vector<unsigned> psDeleteFrames(const std::vector<int>& blocks) {
    // Blocks {3, 4, 7} give frames {7, 4, 3}: a block's directory frame has the block's own
    // number.
    return {blocks.rbegin(), blocks.rend()};
}

bool deletePsSave(SaveMedium& medium, const SaveClipboard& copy, const std::vector<int>& blocks) {
    // Directory frame i of the copy belongs to blocks[i], so both lists must be in chain order.
    // The first block is freed first, so a later stop leaves no visible save with a broken chain.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!freeDirectoryFrame(medium, blocks[i], copy.directoryFrames[i],
                                SaveMedium::Leftovers::MarkDeleted))
            return false;
    return true;
}

bool deleteNote(SaveMedium& medium, UserInteraction& user, const PakTables& pak, int noteNumber) {
    const PakNoteDeletion deletion = planNoteDeletion(pak, noteNumber);
    if (deletion.entry < 0)
        return false;
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(str::kProgressDeleting)),
                      int(deletion.freedPages.size()));
    return DeletePakNote(medium.frames(), deletion, [&] { progress.step(); });
}

} // namespace

TransferOutcome DeleteSave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                           UndeleteRecord& record, int position, DeleteTarget target,
                           const std::vector<int>& listed) {
    if (!confirmChange(user, medium.deleteQuestion()) || position < 1 || position >= 255)
        return {};
    TransferProgress busy(user);
    if (!medium.open())
        return stoppedOutcome(medium);
    if (target == DeleteTarget::TotalsLine) {
        ask(user, str::kCannotSelectAll, Buttons::Ok, MessageIcon::None);
        return {TransferResult::Refused, str::kCannotSelectAll, false, {}};
    }
    SaveClipboard copy;
    SaveLocation found;
    const TransferOutcome copied =
        copyFromOpenMedium(medium, user, copy, position, deletePurpose(medium), &found, listed);
    if (!copied.done())
        return copied;

    const bool ps = medium.mode() != CardMode::N64;
    const std::vector<unsigned> frames =
        ps ? psDeleteFrames(found.blocks)
           : std::vector<unsigned>(std::begin(kPakSystemPages), std::end(kPakSystemPages));
    UndeleteRecord taken;
    MediumChange change(medium, ChangeKind::Delete);
    // Given an image to keep, begin() takes every listed frame, even under a journal that skips
    // empty blocks.
    if (!change.begin(frames, &taken.image))
        return stoppedOutcome(medium);
    const bool freed = ps ? deletePsSave(medium, copy, found.blocks)
                          : deleteNote(medium, user, found.pak, position);
    if (!freed)
        return stoppedOutcome(medium);
    // Must precede finish(): a file's cleared notes go out with the commit. The old ones are
    // already in the image's lead.
    medium.saveDeleted(position, found.blocks);
    if (!change.finish())
        return stoppedOutcome(medium);

    // The card is told by its fingerprint as the delete left it.
    taken.image.place = medium.place();
    taken.title = copied.title;
    taken.available = true;
    record = std::move(taken);
    clipboard = std::move(copy);
    // PasteSave refuses a clipboard without hasSave, though the copied bytes are still in it.
    clipboard.hasSave = false;
    return doneOutcome(medium, copied.title);
}

TransferOutcome Undelete(SaveMedium& medium, UserInteraction& user, UndeleteRecord& record) {
    if (!record.available || record.side() != medium.side())
        return {};
    if (record.mode() != medium.mode())
        return refuseOutcome(user, str::kUndeleteOtherMode);
    TransferProgress busy(user);
    const SaveMedium::PlaceRefusal refusal = medium.refusePlace(record.image.place);
    if (refusal.textId != 0) {
        ask(user, str::format(refusal.textId, refusal.argument), Buttons::Ok, MessageIcon::Error);
        return {TransferResult::Refused, refusal.textId, false, {}};
    }
    if (!medium.open())
        return stoppedOutcome(medium);
    std::vector<unsigned> frames;
    for (const BeforeImage::Frame& frame : record.image.frames)
        frames.push_back(frame.number);
    MediumChange change(medium, ChangeKind::Undelete);
    // The chain stops at the first failure, and the record then stays available for another try.
    // begin() comes first so that a journal gets the frames as they are before the write-back.
    if (!change.begin(frames) || !medium.writeBack(record.image) || !change.finish())
        return stoppedOutcome(medium);
    record.available = false;
    return doneOutcome(medium, record.title);
}

} // namespace ombrel::ops
