/*
 * Turns a copied save into the bytes of a single-save file and back. Both directions branch on the
 * card mode: a PlayStation save is a directory frame and whole blocks, an N64 save a marked note
 * entry and whole pages. An incomplete clipboard gives no bytes, and a file of the wrong size or
 * without the N64 mark gives no clipboard.
 */
#include "ops/SaveFileClipboard.h"
#include "card/PsDirectory.h"
#include "convert/ForeignLayouts.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

void append(std::vector<Byte>& to, ConstBytes bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

bool holdsUnits(ConstBytes save, std::size_t header, std::size_t unit, std::size_t most) {
    // The first test keeps the unsigned subtraction from wrapping and demands at least one unit.
    // With a header of 32 and a unit of 256, 544 bytes pass as two units; 32 and 545 fail.
    return save.size() > header && (save.size() - header) % unit == 0 &&
           (save.size() - header) / unit <= most;
}

} // namespace

std::vector<Byte> saveFileBytes(const SaveClipboard& clipboard, bool withDirectory) {
    std::vector<Byte> bytes;
    if (!clipboard.holdsCompleteSave())
        return bytes;
    if (clipboard.mode == CardMode::PlayStation) {
        if (withDirectory)
            append(bytes, clipboard.directoryFrames.front());
        append(bytes, ConstBytes(clipboard.data)
                          .subspan(SaveClipboard::kLeadSize,
                                   clipboard.psBlockCount() * SaveClipboard::kBlockSize));
        return bytes;
    }
    if (withDirectory) {
        append(bytes, clipboard.noteEntry);
        // The mark goes into the output, which holds just the entry so far; the clipboard's own
        // entry keeps its bytes.
        std::copy(std::begin(convert::kNoteFileMark), std::end(convert::kNoteFileMark),
                  bytes.begin() + convert::kNoteFileMarkOffset);
    }
    append(bytes,
           ConstBytes(clipboard.data).first(clipboard.n64PageCount() * SaveClipboard::kPageSize));
    return bytes;
}

std::optional<SaveClipboard> clipboardFromSaveFile(ConstBytes save, CardMode mode) {
    SaveClipboard clipboard;
    if (mode == CardMode::PlayStation) {
        if (!holdsUnits(save, convert::kMcsHeaderSize, SaveClipboard::kBlockSize,
                        SaveClipboard::kMaxBlocks))
            return std::nullopt;
        clipboard.startCopy(mode);
        const std::size_t blocks =
            (save.size() - convert::kMcsHeaderSize) / SaveClipboard::kBlockSize;
        clipboard.directoryFrames.resize(blocks);
        std::copy_n(save.begin(), convert::kMcsHeaderSize, clipboard.directoryFrames[0].begin());
        // The size is set from the blocks counted in the file, whatever the frame itself says.
        ps::setSaveSize(clipboard.directoryFrames[0], blocks);
        // The file has no lead, but a paste and saveFileBytes skip kLeadSize bytes before the
        // first block, so zeros fill it.
        clipboard.data.assign(SaveClipboard::kLeadSize, 0);
        append(clipboard.data, save.subspan(convert::kMcsHeaderSize));
        clipboard.length = SaveClipboard::kLeadSize + blocks * SaveClipboard::kBlockSize;
        return clipboard;
    }
    if (mode != CardMode::N64 ||
        !holdsUnits(save, convert::kNoteFileHeaderSize, SaveClipboard::kPageSize,
                    SaveClipboard::kMaxPages) ||
        !std::equal(std::begin(convert::kNoteFileMark), std::end(convert::kNoteFileMark),
                    save.begin() + convert::kNoteFileMarkOffset))
        return std::nullopt;
    clipboard.startCopy(mode);
    std::copy_n(save.begin(), convert::kNoteFileHeaderSize, clipboard.noteEntry.begin());
    // The mark sits where the entry's start page has its high byte.
    std::fill_n(clipboard.noteEntry.begin() + convert::kNoteFileMarkOffset,
                sizeof convert::kNoteFileMark, Byte(0));
    append(clipboard.data, save.subspan(convert::kNoteFileHeaderSize));
    // The file does not tell which pages the note used, so three pages give {0, 0, 0}; a paste
    // plans its own.
    clipboard.pageList.assign(clipboard.data.size() / SaveClipboard::kPageSize, 0);
    return clipboard;
}

} // namespace ombrel::ops
