/*
 * Reads one save from a card or database file into the clipboard. CopySave checks the position and
 * opens the medium, copyFromOpenMedium picks the platform, and copyPsSave or copyNote does the
 * reading. Both find the save's chain first, then empty the clipboard, then append frames or pages
 * in chain order; a failed read in that last step drops the partial save. The title in the outcome
 * comes from the finished clipboard, so its contents must be complete before savedTitle is called.
 */
#include "ops/SaveCopy.h"
#include "card/NoteName.h"
#include "card/PakInode.h"
#include "card/TitleDecoder.h"
#include "ops/FrameCheck.h"
#include "ops/PastePlan.h"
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
    // hasSave and mode are left alone. The zero length and the empty page list are what make
    // holdsCompleteSave() answer false.
    clipboard.data.clear();
    clipboard.length = 0;
    clipboard.directoryFrames.clear();
    clipboard.pageList.clear();
}

// Frame 0 and the directory frames of the listed chain, read as they are now; false when a frame
// could not be read or the frames no longer describe that chain.
bool readListedChain(FrameSource& frames, const std::vector<int>& listed, PsFrame& lead,
                     std::vector<PsFrame>& chain) {
    // An empty list fails here at once, which sends copyPsSave to the full directory.
    if (listed.empty() || listed.size() > std::size_t(ps::kSaveBlockCount) ||
        !frames.readFrame(unsigned(ps::kHeaderFrame), lead))
        return false;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const int block = listed[i];
        // Appended before it is judged, so a false return can leave chain partly filled;
        // copyPsSave clears it before building it again.
        PsFrame& frame = chain.emplace_back();
        if (!ps::isSaveBlock(block) || !frames.readFrame(unsigned(block), frame))
            return false;
        // The link byte holds the next block's number less one. For a listed chain 3, 5, 6 the
        // bytes must be 4, 5 and kNoLink.
        const Byte link = i + 1 < listed.size() ? Byte(listed[i + 1] - 1) : ps::kNoLink;
        if (frame[ps::kDirStateOffset] != chainState(i, listed.size()) ||
            frame[ps::kDirLinkOffset] != link)
            return false;
    }
    return true;
}

TransferOutcome copyPsSave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                           int position, CopyPurpose purpose, SaveLocation& found,
                           const std::vector<int>& listed) {
    PsFrame lead;
    std::vector<PsFrame> chain;
    std::vector<int> blocks = listed;
    if (!readListedChain(medium.frames(), listed, lead, chain)) {
        // The quick read fails for two reasons. A stopped medium ends the copy; frames that merely
        // differ from the list lead to a full directory read.
        if (medium.stopped())
            return stoppedOutcome(medium);
        PsCardDirectory directory;
        if (!medium.readPsDirectory(directory))
            return stoppedOutcome(medium);
        // A position that names no block, or a block no save holds, is a free one here.
        const ps::SaveSpan span = ps::saveAtPosition(directory.tables, position);
        // Refused before startCopy, so a save copied earlier can still be pasted.
        if (span.blockCount == 0)
            return refuseOutcome(user, str::kNullGameSelected);
        lead = directory.frames[ps::kHeaderFrame];
        blocks.clear();
        chain.clear();
        // A save's blocks take consecutive list positions while their block numbers may be
        // scattered, so blockAt translates each position.
        for (int i = 0; i < span.blockCount; ++i) {
            blocks.push_back(directory.tables.blockAt(span.firstPosition + i));
            chain.push_back(directory.frames[std::size_t(blocks.back())]);
        }
    }

    clipboard.startCopy(CardMode::PlayStation);
    clipboard.data.reserve(SaveClipboard::kLeadSize + blocks.size() * SaveClipboard::kBlockSize);
    append(clipboard.data, lead);
    TransferProgress progress(user);
    if (medium.showsProgress())
        progress.show(std::string(str::text(progressText(purpose))),
                      int(blocks.size() * ps::kFramesPerBlock));
    FrameSource& frames = medium.frames();
    PsFrame frame;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Noted before the block's frames are read, so after a stop the list can include a block
        // not read in full.
        found.blocks.push_back(blocks[i]);
        clipboard.directoryFrames.push_back(chain[i]);
        const std::size_t first = ps::frameOfBlock(blocks[i]);
        for (std::size_t f = first; f < first + ps::kFramesPerBlock; ++f) {
            if (!frames.readFrame(unsigned(f), frame)) {
                dropSave(clipboard);
                return stoppedOutcome(medium);
            }
            append(clipboard.data, frame);
            progress.step();
        }
    }
    // Set last, because savedTitle returns nothing while it is 0. Three blocks give 128 + 24,576 =
    // 24,704, and psBlockCount() gets 3 back since the division by 8,192 drops the lead.
    clipboard.length = SaveClipboard::kLeadSize + blocks.size() * SaveClipboard::kBlockSize;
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
    // The note's pages are a run of count entries in chainPages: position 10 with count 4 reads
    // entries 10 to 13.
    for (int i = position; i < position + count; ++i) {
        const int number = pak.chainPages[std::size_t(i)];
        if (!frames.readFrame(unsigned(number), page)) {
            dropSave(clipboard); // part of a note is nothing to paste
            return stoppedOutcome(medium);
        }
        // Added after the read succeeded, so the page list and the data grow together, 256 bytes
        // for each number.
        clipboard.pageList.push_back(Byte(number));
        append(clipboard.data, page);
        progress.step();
    }

    // The value is a place in the note table, checked before it is used as one: entry 2 copies
    // bytes 64 to 95.
    const int entry = pak.noteEntries[std::size_t(noteNumber - 1)];
    if (entry >= 0 && entry < n64::kMaxNotes) {
        std::copy_n(directory.tables.noteTable.begin() +
                        std::ptrdiff_t(std::size_t(entry) * n64::kNoteEntrySize),
                    n64::kNoteEntrySize, clipboard.noteEntry.begin());
    } else {
        // No entry holds the note's start page: the entry is the text that says so.
        const std::string_view text = str::text(str::kTitleNotCopied);
        clipboard.noteEntry.fill(0);
        // At most 31 of the 32 bytes are taken, so a longer text is cut and the last byte stays
        // zero.
        std::copy_n(text.begin(), std::min(text.size(), clipboard.noteEntry.size() - 1),
                    clipboard.noteEntry.begin());
    }
    found.pak = pak;
    return doneOutcome(medium, savedTitle(clipboard));
}

} // namespace

// The medium must already be open. position is a list position or a note number, depending on the
// mode, and listed has no effect on an N64 copy.
TransferOutcome copyFromOpenMedium(SaveMedium& medium, UserInteraction& user,
                                   SaveClipboard& clipboard, int position, CopyPurpose purpose,
                                   SaveLocation* found, const std::vector<int>& listed) {
    SaveLocation unused;
    SaveLocation& where = found ? *found : unused;
    if (medium.mode() == CardMode::N64)
        return copyNote(medium, user, clipboard, position, purpose, where);
    return copyPsSave(medium, user, clipboard, position, purpose, where, listed);
}

TransferOutcome CopySave(SaveMedium& medium, UserInteraction& user, SaveClipboard& clipboard,
                         int position, CopyPurpose purpose, const std::vector<int>& listed) {
    // Tested before the medium is opened, so the clipboard stays untouched. Positions 16 to 254
    // pass and are judged by the platform's copy.
    if (position < 1 || position >= 255)
        return {}; // nothing selected
    if (!medium.open()) {
        dropSave(clipboard);
        return stoppedOutcome(medium);
    }
    return copyFromOpenMedium(medium, user, clipboard, position, purpose, nullptr, listed);
}

std::string savedTitle(const SaveClipboard& clipboard) {
    // Also guards the reads below: a PlayStation save that passes has at least one whole block
    // behind the lead, where its title is read.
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
