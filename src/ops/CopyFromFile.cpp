/*
 * Copies one save out of a database file's bytes into the clipboard. copyFileSave hands the
 * position to the copier of the mode; each copier scans the file's directory afresh, makes sure a
 * save is there and only then starts the clipboard, so a refused copy leaves the clipboard as it
 * was. The scanned tables then lead along the save's chain to its blocks or pages, which are
 * appended in that order.
 */
#include "ops/CopyFromFile.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/N64FileScan.h"
#include "ops/FrameCheck.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <string_view>

namespace ombrel::ops {

namespace {

void refuseNullGame(UserInteraction& user) {
    ask(user, str::kNullGameSelected, Buttons::Ok, MessageIcon::Error);
}

CopyResult copyPsSave(ConstBytes file, int position, SaveClipboard& clipboard,
                      UserInteraction& user) {
    ps::DirectoryTables tables;
    db::gme::ScanFileDirectory(file, tables);
    // A position that names no block, or a block no save holds, is a free one here.
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    if (span.blockCount == 0) {
        refuseNullGame(user);
        return CopyResult::NotCopied;
    }
    clipboard.startCopy(CardMode::PlayStation);
    clipboard.data.assign(file.begin(), file.begin() + SaveClipboard::kLeadSize);
    for (int i = 0; i < span.blockCount; ++i) {
        // The block number also names the block's directory frame: for block 5 the entry is read
        // from frame 5 and the contents from frameOfBlock(5) onwards.
        const auto block = std::size_t(tables.blockAt(span.firstPosition + i));
        const auto frame = file.subspan(db::gme::frameOffset(block), ps::kFrameSize);
        auto& directory = clipboard.directoryFrames.emplace_back();
        std::copy(frame.begin(), frame.end(), directory.begin());
        const auto bytes =
            file.subspan(db::gme::frameOffset(ps::frameOfBlock(int(block))), ps::kBlockSize);
        clipboard.data.insert(clipboard.data.end(), bytes.begin(), bytes.end());
    }
    // The lead taken from the start of the file counts too: a save of 3 blocks has the length
    // kLeadSize + 3 * kBlockSize.
    clipboard.length =
        SaveClipboard::kLeadSize + SaveClipboard::kBlockSize * std::size_t(span.blockCount);
    return CopyResult::Copied;
}

CopyResult copyNote(ConstBytes file, int noteNumber, SaveClipboard& clipboard,
                    UserInteraction& user) {
    PakTables tables;
    PakDirectory directory;
    ScanN64File(file, tables, directory);
    // Tested before the number is used to look anything up in the tables. A number out of range is
    // turned down silently, while a valid number without a note gets the message below.
    if (noteNumber < 1 || noteNumber > n64::kMaxNotes)
        return CopyResult::NotCopied;
    const int start = tables.startPage(noteNumber);
    const int position = tables.notePosition(noteNumber);
    if (start < n64::kFirstDataPage || start > n64::kLastDataPage || position < 0) {
        refuseNullGame(user);
        return CopyResult::NotCopied;
    }
    clipboard.startCopy(CardMode::N64);
    const int count = tables.pageCountAt(position);
    for (int i = 0; i < count; ++i) {
        const Byte page = tables.chainPages[std::size_t(position + i)];
        clipboard.pageList.push_back(page);
        const auto bytes = file.subspan(db::n64file::pageOffset(page), n64::kPageSize);
        clipboard.data.insert(clipboard.data.end(), bytes.begin(), bytes.end());
    }
    // The note's entry is the first whose start page is the note's; a note found by its chain
    // alone gets a stand-in title.
    for (std::size_t entry = 0; entry < n64::kNoteTableSize; entry += n64::kNoteEntrySize) {
        if (directory.noteTable[entry + n64::kNoteStartPageOffset] == start) {
            std::copy_n(directory.noteTable.begin() + std::ptrdiff_t(entry), n64::kNoteEntrySize,
                        clipboard.noteEntry.begin());
            return CopyResult::Copied;
        }
    }
    const std::string_view standIn = str::text(str::kTitleNotCopied);
    // At most kNoteEntrySize - 1 bytes are copied, so a long text cannot run past the entry, and
    // the entry's last byte is not touched here.
    std::copy_n(standIn.begin(), std::min(standIn.size(), SaveClipboard::kNoteEntrySize - 1),
                clipboard.noteEntry.begin());
    return CopyResult::Copied;
}

} // namespace

CopyResult copyFileSave(ConstBytes file, CardMode mode, int position, SaveClipboard& clipboard,
                        UserInteraction& user) {
    // The file item and the empty selection are no saves, so they end here without a scan or a
    // message.
    if (position == kFileItemPosition || position == kNoFilePosition)
        return CopyResult::NotCopied;
    return mode == CardMode::N64 ? copyNote(file, position, clipboard, user)
                                 : copyPsSave(file, position, clipboard, user);
}

} // namespace ombrel::ops
