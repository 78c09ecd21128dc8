/*
 * Reads one save off the card into the SaveClipboard, choosing the PlayStation or the N64 path by
 * the reader's mode. Both paths read the card's directory first and turn the position into a run
 * of blocks or pages. They call startCopy only once that run is known to exist, so a refused
 * position leaves the clipboard as it was. Then they append the data frame by frame while the
 * progress counts along. A failed read ends the copy with stopped().
 */
#include "ops/CardSaveCopy.h"
#include "card/PakInode.h"
#include "ops/CardDirectory.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

int progressText(CopyPurpose purpose) {
    switch (purpose) {
    case CopyPurpose::Delete:
        return str::kProgressDeleting;
    case CopyPurpose::PrepareUndelete:
        return str::kProgressPreparingUndelete;
    default:
        return str::kProgressCopying;
    }
}

// The 0 stands where a refusal carries its text id: a stop names no text.
TransferOutcome stopped() {
    return {TransferResult::Stopped, 0, false, {}};
}

void append(std::vector<Byte>& to, ConstBytes bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

TransferOutcome copyPsSave(CheckedCard& card, OperationContext& context,
                               SaveClipboard& clipboard, int position, CopyPurpose purpose) {
    PsCardDirectory directory;
    if (!readPsCardDirectory(card, directory))
        return stopped();
    // The position is one in the listing, not a block number. A span of no blocks means that no
    // save is there.
    const ps::SaveSpan span = ps::saveAtPosition(directory.tables, position);
    if (span.blockCount == 0)
        return refuseTransfer(context.user, str::kNullGameSelected);

    clipboard.startCopy(CardMode::PlayStation);
    // Room for the whole save at once, so that appending frame after frame does not move the data.
    // The lead takes the card's header frame, and the blocks follow it.
    clipboard.data.reserve(SaveClipboard::kLeadSize +
                           std::size_t(span.blockCount) * SaveClipboard::kBlockSize);
    append(clipboard.data, directory.frames[ps::kHeaderFrame]);
    TransferProgress progress(context.user);
    progress.show(std::string(str::text(progressText(purpose))),
                  span.blockCount * int(ps::kFramesPerBlock));
    PsFrame frame;
    for (int i = 0; i < span.blockCount; ++i) {
        // A save's listing positions follow one another, but its blocks need not. With
        // firstPosition 4 and two blocks, positions 4 and 5 are looked up and may name blocks far
        // apart.
        const int block = directory.tables.blockAt(span.firstPosition + i);
        // Directory frame b describes block b, so the block number is also the index here.
        clipboard.directoryFrames.push_back(directory.frames[std::size_t(block)]);
        const std::size_t first = ps::frameOfBlock(block);
        for (std::size_t f = first; f < first + ps::kFramesPerBlock; ++f) {
            if (!card.readFrame(unsigned(f), frame))
                return stopped();
            append(clipboard.data, frame);
            progress.step();
        }
    }
    // Reached only when the last frame has been read. Two blocks give kLeadSize + 2 * kBlockSize,
    // the size reserved above.
    clipboard.length =
        SaveClipboard::kLeadSize + std::size_t(span.blockCount) * SaveClipboard::kBlockSize;
    return {TransferResult::Done, 0, false, {}};
}

TransferOutcome copyNote(CheckedCard& card, OperationContext& context, SaveClipboard& clipboard,
                             int noteNumber, CopyPurpose purpose) {
    PakCardDirectory directory;
    if (!readPakCardDirectory(card, directory, false))
        return stopped();
    const PakTables& pak = directory.pak;
    // startPage is asked only for numbers from 1 to kMaxNotes; any other number takes kEnd in
    // place of a page.
    const int start = noteNumber >= 1 && noteNumber <= n64::kMaxNotes ? pak.startPage(noteNumber)
                                                                      : PakTables::kEnd;
    const int position = pak.notePosition(noteNumber);
    if (!isPakDataPage(start) || position < 0)
        return refuseTransfer(context.user, str::kNullGameSelected);

    clipboard.startCopy(CardMode::N64);
    const int count = pak.pageCountAt(position);
    TransferProgress progress(context.user);
    progress.show(std::string(str::text(progressText(purpose))), count);
    std::array<Byte, n64::kPageSize> page;
    for (int i = position; i < position + count; ++i) {
        // The note's pages are a run within chainPages: position 10 with a count of 3 reads the
        // pages named by elements 10, 11 and 12.
        const int number = pak.chainPages[std::size_t(i)];
        if (!card.readFrame(unsigned(number), page)) {
            // Part of a note is nothing to paste.
            clipboard.pageList.clear();
            clipboard.data.clear();
            return stopped();
        }
        // pageList and data grow together, so element k of the list is the page that the k-th
        // stretch of kPageSize bytes came from.
        clipboard.pageList.push_back(Byte(number));
        append(clipboard.data, page);
        progress.step();
    }

    // Notes count from 1 and noteEntries from 0: note 3 looks at element 2. If that holds 5, its
    // entry starts 5 * kNoteEntrySize bytes into the note table.
    const int entry = pak.noteEntries[std::size_t(noteNumber - 1)];
    if (entry >= 0 && entry < n64::kMaxNotes) {
        std::copy_n(directory.tables.noteTable.begin() +
                        std::ptrdiff_t(std::size_t(entry) * n64::kNoteEntrySize),
                    n64::kNoteEntrySize, clipboard.noteEntry.begin());
    } else {
        // No entry holds the note's start page: the entry is the text that says so.
        const std::string_view text = str::text(str::kTitleNotCopied);
        // The fill and the limit of size - 1 together leave at least one zero byte after the text,
        // however long it is.
        clipboard.noteEntry.fill(0);
        std::copy_n(text.begin(), std::min(text.size(), clipboard.noteEntry.size() - 1),
                    clipboard.noteEntry.begin());
    }
    return {TransferResult::Done, 0, false, {}};
}

} // namespace

TransferOutcome CopySave(CheckedCard& card, OperationContext& context, SaveClipboard& clipboard,
                             int position, CopyPurpose purpose) {
    if (context.reader.isPlayStation())
        return copyPsSave(card, context, clipboard, position, purpose);
    return copyNote(card, context, clipboard, position, purpose);
}

} // namespace ombrel::ops
