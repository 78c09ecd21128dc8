#include "ops/SaveCopy.h"
#include "card/NoteName.h"
#include "card/PakInode.h"
#include "card/TitleDecoder.h"
#include "ops/FrameCheck.h"
#include "ops/TransferSteps.h"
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
    case CopyPurpose::Copy:
        break;
    }
    return str::kProgressCopying;
}

void append(std::vector<Byte>& to, ConstBytes bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A copy that did not finish leaves nothing to paste.
void dropSave(SaveClipboard& clipboard) {
    clipboard.data.clear();
    clipboard.length = 0;
    clipboard.directoryFrames.clear();
    clipboard.pageList.clear();
}

TransferOutcome copyPsSave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                           int position, CopyPurpose purpose, SaveLocation& found) {
    PsCardDirectory directory;
    if (!medium.readPsDirectory(directory))
        return stoppedOutcome(medium);
    // A position that names no block, or a block no save holds, is a free one here.
    const ps::SaveSpan span = ps::saveAtPosition(directory.tables, position);
    if (span.blockCount == 0)
        return refuseOutcome(user, str::kNullGameSelected);

    clipboard.startCopy(CardMode::PlayStation);
    clipboard.data.reserve(SaveClipboard::kLeadSize +
                           std::size_t(span.blockCount) * SaveClipboard::kBlockSize);
    append(clipboard.data, directory.frames[ps::kHeaderFrame]);
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(progressText(purpose))),
                      span.blockCount * int(ps::kFramesPerBlock));
    FrameSource& frames = medium.frames();
    PsFrame frame;
    for (int i = 0; i < span.blockCount; ++i) {
        const int block = directory.tables.blockAt(span.firstPosition + i);
        found.blocks.push_back(block);
        clipboard.directoryFrames.push_back(directory.frames[std::size_t(block)]);
        const std::size_t first = ps::frameOfBlock(block);
        for (std::size_t f = first; f < first + ps::kFramesPerBlock; ++f) {
            if (!frames.readFrame(unsigned(f), frame)) {
                dropSave(clipboard);
                return stoppedOutcome(medium);
            }
            append(clipboard.data, frame);
            progress.step();
        }
    }
    clipboard.length =
        SaveClipboard::kLeadSize + std::size_t(span.blockCount) * SaveClipboard::kBlockSize;
    return doneOutcome(medium, savedTitle(clipboard));
}

TransferOutcome copyNote(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                         int noteNumber, CopyPurpose purpose, SaveLocation& found) {
    PakCardDirectory directory;
    if (!medium.readPakDirectory(directory, false))
        return stoppedOutcome(medium);
    const PakTables& pak = directory.pak;
    const int start = noteNumber >= 1 && noteNumber <= n64::kMaxNotes ? pak.startPage(noteNumber)
                                                                      : PakTables::kEnd;
    const int position = pak.notePosition(noteNumber);
    if (!isPakDataPage(start) || position < 0)
        return refuseOutcome(user, str::kNullGameSelected);

    clipboard.startCopy(CardMode::N64);
    const int count = pak.pageCountAt(position);
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(progressText(purpose))), count);
    FrameSource& frames = medium.frames();
    std::array<Byte, n64::kPageSize> page;
    for (int i = position; i < position + count; ++i) {
        const int number = pak.chainPages[std::size_t(i)];
        if (!frames.readFrame(unsigned(number), page)) {
            dropSave(clipboard); // part of a note is nothing to paste
            return stoppedOutcome(medium);
        }
        clipboard.pageList.push_back(Byte(number));
        append(clipboard.data, page);
        progress.step();
    }

    const int entry = pak.noteEntries[std::size_t(noteNumber - 1)];
    if (entry >= 0 && entry < n64::kMaxNotes) {
        std::copy_n(directory.tables.noteTable.begin() +
                        std::ptrdiff_t(std::size_t(entry) * n64::kNoteEntrySize),
                    n64::kNoteEntrySize, clipboard.noteEntry.begin());
    } else {
        // No entry holds the note's start page: the entry is the text that says so.
        const std::string_view text = str::text(str::kTitleNotCopied);
        clipboard.noteEntry.fill(0);
        std::copy_n(text.begin(), std::min(text.size(), clipboard.noteEntry.size() - 1),
                    clipboard.noteEntry.begin());
    }
    found.pak = pak;
    return doneOutcome(medium, savedTitle(clipboard));
}

} // namespace

TransferOutcome copyFromOpenMedium(SaveMedium& medium, UserInteraction& user,
                                   SaveClipboard& clipboard, int position, CopyPurpose purpose,
                                   SaveLocation* found) {
    SaveLocation unused;
    SaveLocation& where = found ? *found : unused;
    if (medium.mode() == CardMode::N64)
        return copyNote(medium, user, clipboard, position, purpose, where);
    return copyPsSave(medium, user, clipboard, position, purpose, where);
}

TransferOutcome CopySave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                         int position, CopyPurpose purpose) {
    if (position < 1 || position >= 255)
        return {}; // nothing selected
    if (!medium.open()) {
        dropSave(clipboard);
        return stoppedOutcome(medium);
    }
    return copyFromOpenMedium(medium, user, clipboard, position, purpose);
}

std::string savedTitle(const SaveClipboard& clipboard) {
    if (!clipboard.holdsCompleteSave())
        return {};
    if (clipboard.mode == CardMode::N64) {
        // The name is read from the copied entry, as from entry 0 of a table of one.
        return decodeEntryName(clipboard.noteEntry, 0).text;
    }
    const ps::TitleBytes title(clipboard.data.data() + SaveClipboard::kLeadSize, ps::kIdentitySize);
    return ps::DecodeTitle(title, 0).text;
}

} // namespace ombrel::ops
