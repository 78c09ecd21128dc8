/*
 * Pastes the copied save into a database file by editing the file's bytes in memory and committing
 * them once at the end. PasteIntoFile checks the clipboard, opens the file and branches by card
 * mode. Both branches scan the file's directory, refuse a game that is already there, and have a
 * plan made before they change a byte. The plan names the target blocks or pages and the directory
 * data that goes with them, and the writers here only copy it into place. Any result but Pasted
 * returns without a commit.
 */
#include "ops/PasteIntoFile.h"
#include "card/PakPaste.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/N64FileScan.h"
#include "ops/FrameCheck.h"
#include "ops/PastePlan.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

using Frame = std::span<Byte, ps::kFrameSize>;

Frame directoryFrame(Bytes file, int block) {
    return Frame(file.subspan(db::gme::frameOffset(std::size_t(block)), ps::kFrameSize));
}

Bytes blockBytes(Bytes file, int block) {
    return file.subspan(db::gme::frameOffset(ps::frameOfBlock(block)), ps::kBlockSize);
}

// The header holds one state byte and one link byte per block, copies of those in the block's
// directory frame, so whoever changes a frame sets both mirrors too.
Byte& stateMirror(Bytes file, int block) {
    return file[db::kStateMirrorOffset + std::size_t(block)];
}

Byte& linkMirror(Bytes file, int block) {
    return file[db::kLinkMirrorOffset + std::size_t(block)];
}

PasteResult refuse(const FileSide& side, int textId) {
    tellFileSide(side, textId, MessageIcon::Error);
    return PasteResult::Refused;
}

// The copied save's title frame (bytes 0..95 decide "the same game") matches the first block of
// a save already in the file.
bool sameGameInFile(ConstBytes file, const ps::DirectoryTables& tables, ConstBytes titleFrame) {
    for (int position = 1; position <= ps::kSaveBlockCount; ++position) {
        const int block = tables.blockAt(position);
        // Only the first block of a save begins with its title frame; later blocks hold save data,
        // which could not be compared with a title.
        if (block == 0 || tables.state[std::size_t(block)] != ps::kFirstBlock)
            continue;
        const auto title =
            file.subspan(db::gme::frameOffset(ps::frameOfBlock(block)), ps::kIdentitySize);
        if (std::equal(title.begin(), title.end(), titleFrame.begin()))
            return true;
    }
    return false;
}

void writeBlock(Bytes file, int target, const SaveClipboard& clipboard, std::size_t index) {
    // PlayStation clipboard data starts with a lead of kLeadSize bytes, so block 0 of the save
    // begins after it and block index lies that many whole blocks further on.
    const auto source =
        ConstBytes(clipboard.data)
            .subspan(SaveClipboard::kLeadSize + SaveClipboard::kBlockSize * index, ps::kBlockSize);
    std::copy(source.begin(), source.end(), blockBytes(file, target).begin());
}

// The plan's blocks with their directory frames and the header's mirrors of them; the blocks an
// overwritten save leaves over are freed, their links cut.
void writePlan(Bytes file, const SaveClipboard& clipboard, const PsPastePlan& plan) {
    // targets and frames run in parallel: entry i takes block i of the clipboard and frame i of
    // the plan. The frames are copied as they stand, checksum included, so the plan must deliver
    // them finished.
    for (std::size_t i = 0; i < plan.targets.size(); ++i) {
        const int block = plan.targets[i];
        std::copy(plan.frames[i].begin(), plan.frames[i].end(),
                  directoryFrame(file, block).begin());
        stateMirror(file, block) = plan.frames[i][ps::kDirStateOffset];
        linkMirror(file, block) = plan.frames[i][ps::kDirLinkOffset];
        writeBlock(file, block, clipboard, i);
    }
    for (int block : plan.leftovers) {
        Frame frame = directoryFrame(file, block);
        stateMirror(file, block) = ps::kFreeBlockMask;
        linkMirror(file, block) = ps::kNoLink;
        // The low four bits of the old state survive in the frame, so a state ending in hex digit
        // 2 still ends in 2 once freed; the mirror gets the mask alone.
        frame[ps::kDirStateOffset] = Byte(ps::kFreeBlockMask | (frame[ps::kDirStateOffset] & 0x0F));
        frame[ps::kDirLinkOffset] = ps::kNoLink;
        frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        // Has to follow the changes to state and link, because the frame's checksum covers those
        // bytes.
        ps::sealDirectoryFrame(frame);
    }
}

PasteResult pastePsSave(const FileSide& side, Bytes file, int position,
                        const SaveClipboard& clipboard) {
    ps::DirectoryTables tables;
    db::gme::ScanFileDirectory(file, tables);
    const auto title =
        ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize, ps::kIdentitySize);
    // Comes before decidePsPaste, so the user is not asked about overwriting for a paste that is
    // refused anyway. The selected position plays no part: a match at that very position refuses
    // too.
    if (sameGameInFile(file, tables, title))
        return refuse(side, str::kSameGameTwice);
    // The file item itself, a position that names no block and a free block all paste into
    // free blocks.
    const PsPasteDecision decision = decidePsPaste(side.user, clipboard, tables, position);
    switch (decision.kind) {
    case PsPasteDecision::Kind::Declined:
        return PasteResult::Cancelled;
    case PsPasteDecision::Kind::Refused:
        return PasteResult::Refused;
    case PsPasteDecision::Kind::Paste:
        break;
    }
    writePlan(file, clipboard, decision.plan);
    return PasteResult::Pasted;
}

bool sameNoteInFile(ConstBytes file, const PakTables& tables, ConstBytes firstPage) {
    for (int note = 1; note <= tables.noteCount(); ++note) {
        const int start = tables.startPage(note);
        // A start page outside the data pages cannot belong to a readable note, and skipping it
        // keeps the subspan below away from pages that hold no note data.
        if (start < n64::kFirstDataPage || start > n64::kLastDataPage)
            continue;
        const auto page = file.subspan(db::n64file::pageOffset(std::size_t(start)), n64::kPageSize);
        if (std::equal(page.begin(), page.end(), firstPage.begin()))
            return true;
    }
    return false;
}

PasteResult pasteNote(const FileSide& side, Bytes file, const SaveClipboard& clipboard) {
    PakTables tables;
    PakDirectory directory;
    ScanN64File(file, tables, directory);
    // Taking the first page relies on PasteIntoFile having checked that the clipboard holds a
    // complete save.
    if (sameNoteInFile(file, tables, ConstBytes(clipboard.data).first(n64::kPageSize)))
        return refuse(side, str::kSameGameTwice);
    const int need = int(clipboard.n64PageCount());
    const PakPastePlan plan = planPakPaste(tables, directory, need, clipboard.noteEntry);
    // A text id of 0 means the plan stands; any other value is the message to show, and the file's
    // bytes are still unchanged.
    if (const int refusal = pakPasteRefusalText(plan.refusal))
        return refuse(side, refusal);
    const auto& inode = plan.directory.inodeTable;
    // Both copies of the inode table get the same bytes, so they agree after the paste.
    for (int page : {n64::kInodePage, n64::kInodeCopyPage})
        std::copy(inode.begin(), inode.end(),
                  file.begin() + std::ptrdiff_t(db::n64file::pageOffset(std::size_t(page))));
    std::copy(plan.directory.noteTable.begin(), plan.directory.noteTable.end(),
              file.begin() + std::ptrdiff_t(db::n64file::kNoteTableOffset));
    // Page i of the clipboard goes to plan.pages[i], which need not be adjacent: with pages 7 and
    // 12 the first copied page lands on 7 and the second on 12. Unlike PlayStation data, N64 data
    // has no lead to skip.
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        const auto page = ConstBytes(clipboard.data).subspan(i * n64::kPageSize, n64::kPageSize);
        std::copy(page.begin(), page.end(),
                  file.begin() +
                      std::ptrdiff_t(db::n64file::pageOffset(std::size_t(plan.pages[i]))));
    }
    return PasteResult::Pasted;
}

} // namespace

PasteResult PasteIntoFile(const FileSide& side, int position, const SaveClipboard& clipboard) {
    if (position == kNoFilePosition)
        return PasteResult::Cancelled;
    // The mode must match because the two layouts differ, and completeness is what lets the paste
    // functions cut blocks and pages out of the data without checking its size.
    if (!clipboard.hasSave || clipboard.mode != side.mode || !clipboard.holdsCompleteSave()) {
        tellFileSide(side, str::kPasteWithNothingCopied, MessageIcon::Information);
        return PasteResult::NothingToPaste;
    }
    std::optional<db::DatabaseFile> file = openFileSide(side);
    if (!file)
        return PasteResult::Failed;
    const PasteResult result = side.mode == CardMode::N64
                                   ? pasteNote(side, file->bytes(), clipboard)
                                   : pastePsSave(side, file->bytes(), position, clipboard);
    if (result != PasteResult::Pasted)
        return result;
    return commitFileSide(side, *file, ChangeKind::Paste) ? PasteResult::Pasted : PasteResult::Failed;
}

} // namespace ombrel::ops
