/*
 * Deletes a save on the card and can write the recorded directory bytes back. DeleteSaveOnCard
 * passes one started CheckedCard through copy, record and delete, in that order, because the
 * record must hold the bytes as they were before the delete changes them. A failure in the copy or
 * the record ends the work before anything is freed. The deleting helpers return nothing: a stop
 * stays in the CheckedCard, and its outcome() reports it.
 */
#include "ops/CardSaveDelete.h"
#include "card/PakFreeNote.h"
#include "ops/CardDirectory.h"
#include "ops/CardSaveCopy.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

// The directory is read anew, and the blocks are marked from the save's first one on. A position
// without a save gives a span of no blocks, so nothing is written.
void deletePsSave(CheckedCard& card, int position) {
    PsCardDirectory directory;
    if (!readPsCardDirectory(card, directory))
        return;
    const ps::SaveSpan span = ps::saveAtPosition(directory.tables, position);
    for (int i = 0; i < span.blockCount; ++i)
        if (!ps::MarkBlockDeleted(card, directory.tables.blockAt(span.firstPosition + i)))
            return;
}

void deleteNote(CheckedCard& card, OperationContext& context, int noteNumber) {
    PakCardDirectory directory;
    if (!readPakCardDirectory(card, directory, false))
        return;
    // The plan is worked out from the tables just read. A negative entry means there is no note to
    // delete, and the card is left alone.
    const PakNoteDeletion deletion = planNoteDeletion(directory.pak, noteNumber);
    if (deletion.entry < 0)
        return;
    TransferProgress progress(context.user);
    progress.show(std::string(str::text(str::kProgressDeleting)), int(deletion.freedPages.size()));
    DeletePakNote(card, deletion, [&] { progress.step(); });
}

} // namespace

// When this returns false the record may be half filled, so callers should pass one they can throw
// away.
bool RecordUndelete(CheckedCard& card, const Reader& reader, UndeleteRecord& record) {
    record.side = Side::Card;
    record.mode = reader.CardMode();
    record.filePath.clear();
    if (reader.isPlayStation()) {
        PsFrame frame;
        for (std::size_t k = 0; k < UndeleteRecord::kDirectoryFrames; ++k) {
            if (!card.readFrame(unsigned(k), frame))
                return false;
            // These two bytes are enough, since a delete leaves the links in the frame alone.
            record.stateBytes[k] = frame[ps::kDirStateOffset];
            record.checksumBytes[k] = frame[ps::kDirChecksumOffset];
        }
    } else if (!card.readFrame(n64::kInodePage, record.inodePage) ||
               !card.readFrame(n64::kNotePage0, record.notePage3) ||
               !card.readFrame(n64::kNotePage1, record.notePage4)) {
        return false;
    }
    record.cardFingerprint = card.fingerprint();
    return true;
}

TransferOutcome DeleteSave(CheckedCard& card, OperationContext& context, int position) {
    if (context.reader.isPlayStation())
        deletePsSave(card, position);
    else
        deleteNote(card, context, position);
    return card.outcome();
}

TransferOutcome DeleteSaveOnCard(OperationContext& context, SaveClipboard& clipboard,
                                     UndeleteRecord& record, int position) {
    // A refused question and a position below 1 both end here with an empty outcome, before the
    // card is started.
    if (!confirmChange(context.user, str::kDeleteOnCardQuestion) || position < 1)
        return {};
    TransferProgress busy(context.user);
    CheckedCard card(context);
    if (!card.start())
        return card.outcome();
    // deletePsSave shows no progress text, so the PlayStation copy already says that it deletes.
    // deleteNote shows its own, so the N64 copy is announced as the preparation.
    const CopyPurpose purpose =
        context.reader.isPlayStation() ? CopyPurpose::Delete : CopyPurpose::PrepareUndelete;
    const TransferOutcome copied = CopySave(card, context, clipboard, position, purpose);
    if (!copied.done())
        return copied;
    // Filled apart from the caller's record, so that an earlier undelete stays usable if this
    // delete stops.
    UndeleteRecord taken;
    if (!RecordUndelete(card, context.reader, taken))
        return card.outcome();
    const TransferOutcome deleted = DeleteSave(card, context, position);
    // Cleared before the result is looked at, so this holds for a delete that stopped as well.
    clipboard.hasSave = false;
    if (deleted.done()) {
        // RecordUndelete took the fingerprint before the delete. Writing the fingerprint frame
        // changes it, and with the old value UndeleteOnCard would take this card for another one.
        taken.cardFingerprint = card.fingerprint();
        taken.available = true;
        record = taken;
    }
    return deleted;
}

TransferOutcome UndeleteOnCard(OperationContext& context, UndeleteRecord& record) {
    if (!record.available || record.side != Side::Card)
        return {};
    Reader& reader = context.reader;
    if (record.mode != reader.CardMode())
        return refuseTransfer(context.user, str::kUndeleteOtherMode);
    TransferProgress busy(context.user);
    const SameCard same = SameCardCheck(context, record.cardFingerprint);
    // Tested before same.same, which is false as well when no card is present.
    if (!same.present)
        return refuseTransfer(context.user,
                              reader.isPlayStation() ? str::kNoCardSony : str::kNoCardN64);
    if (!same.same)
        return refuseTransfer(context.user, str::kUndeleteOtherCard);

    // Made only now because the user may have changed cards during the check, and start() takes
    // the fingerprint from the card it finds.
    CheckedCard card(context);
    if (!card.start())
        return card.outcome();
    if (reader.isPlayStation()) {
        PsFrame frame;
        for (std::size_t k = 0; k < UndeleteRecord::kDirectoryFrames; ++k) {
            if (!card.readFrame(unsigned(k), frame))
                return card.outcome();
            // Frames that already hold the recorded bytes are not written: if only frame 3
            // differs, there is one write.
            if (frame[ps::kDirStateOffset] == record.stateBytes[k] &&
                frame[ps::kDirChecksumOffset] == record.checksumBytes[k])
                continue;
            frame[ps::kDirStateOffset] = record.stateBytes[k];
            frame[ps::kDirChecksumOffset] = record.checksumBytes[k];
            if (!card.writeFrame(unsigned(k), frame))
                return card.outcome();
        }
    } else if (!card.writeFrame(n64::kInodePage, record.inodePage) ||
               !card.writeFrame(n64::kNotePage0, record.notePage3) ||
               !card.writeFrame(n64::kNotePage1, record.notePage4) ||
               !card.writeFrame(n64::kInodeCopyPage, record.inodePage)) {
        return card.outcome();
    }
    // A write that stops returns earlier and leaves the record available.
    record.available = false;
    return card.outcome();
}

} // namespace ombrel::ops
