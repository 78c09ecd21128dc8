#include "ops/PasteIntoFile.h"
#include "card/PakPaste.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/N64FileScan.h"
#include "ops/FrameCheck.h"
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
    const auto source =
        ConstBytes(clipboard.data)
            .subspan(SaveClipboard::kLeadSize + SaveClipboard::kBlockSize * index, ps::kBlockSize);
    std::copy(source.begin(), source.end(), blockBytes(file, target).begin());
}

// Over the save listed at position: its blocks in order take the copied ones, each keeping its
// own link; the last one written ends the chain and the target's blocks left over are freed.
PasteResult overwriteSave(const FileSide& side, Bytes file, const ps::DirectoryTables& tables,
                          int position, const SaveClipboard& clipboard) {
    Message question{std::string(str::text(str::kProgramTitle)),
                     std::string(str::text(str::kOverwriteSaveQuestion)), Buttons::OkCancel,
                     MessageIcon::Warning};
    question.negativeDefault = true;
    if (side.user.showMessage(question) != Answer::Ok)
        return PasteResult::Cancelled;
    const ps::SaveSpan target = ps::saveAtPosition(tables, position);
    const std::size_t need = clipboard.psBlockCount();
    if (std::size_t(target.blockCount) < need)
        return refuse(side, str::kNotEnoughSpace);

    for (std::size_t i = 0; i < need; ++i) {
        const int block = tables.blockAt(target.firstPosition + int(i));
        Frame frame = directoryFrame(file, block);
        const Byte link = frame[ps::kDirLinkOffset];
        std::copy(clipboard.directoryFrames[i].begin(), clipboard.directoryFrames[i].end(),
                  frame.begin());
        frame[ps::kDirLinkOffset] = link;
        ps::sealDirectoryFrame(frame);
        writeBlock(file, block, clipboard, i);
    }
    const int last = tables.blockAt(target.firstPosition + int(need) - 1);
    Frame lastFrame = directoryFrame(file, last);
    linkMirror(file, last) = ps::kNoLink;
    lastFrame[ps::kDirLinkOffset] = ps::kNoLink;
    lastFrame[ps::kDirLinkHighOffset] = ps::kNoLink;
    if (need >= 2) {
        stateMirror(file, last) = ps::kLastBlock;
        lastFrame[ps::kDirStateOffset] = ps::kLastBlock;
    }
    ps::sealDirectoryFrame(lastFrame);
    for (int i = int(need); i < target.blockCount; ++i) {
        const int block = tables.blockAt(target.firstPosition + i);
        Frame frame = directoryFrame(file, block);
        stateMirror(file, block) = ps::kFreeBlockMask;
        linkMirror(file, block) = ps::kNoLink;
        frame[ps::kDirStateOffset] = Byte(ps::kFreeBlockMask | (frame[ps::kDirStateOffset] & 0x0F));
        frame[ps::kDirLinkOffset] = ps::kNoLink;
        frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        ps::sealDirectoryFrame(frame);
    }
    return PasteResult::Pasted;
}

// Into the first free blocks in ascending order, whichever free entry was selected.
PasteResult pasteIntoFreeBlocks(const FileSide& side, Bytes file, const ps::DirectoryTables& tables,
                                const SaveClipboard& clipboard) {
    std::vector<int> free;
    for (int i = 1; i <= ps::kSaveBlockCount && tables.FreeList[std::size_t(i)] != ps::kNoBlock;
         ++i)
        free.push_back(tables.FreeList[std::size_t(i)]);
    const std::size_t need = clipboard.psBlockCount();
    if (free.size() < need)
        return refuse(side, str::kNotEnoughSpace);
    for (std::size_t i = 0; i < need; ++i) {
        const int block = free[i];
        const bool last = i + 1 == need;
        const Byte state = i == 0 ? ps::kFirstBlock : last ? ps::kLastBlock : ps::kMiddleBlock;
        const Byte link = last ? ps::kNoLink : Byte(free[i + 1] - 1);
        Frame frame = directoryFrame(file, block);
        std::copy(clipboard.directoryFrames[i].begin(), clipboard.directoryFrames[i].end(),
                  frame.begin());
        frame[ps::kDirStateOffset] = state;
        frame[ps::kDirLinkOffset] = link;
        if (last)
            frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        ps::sealDirectoryFrame(frame);
        stateMirror(file, block) = state;
        linkMirror(file, block) = link;
        writeBlock(file, block, clipboard, i);
    }
    return PasteResult::Pasted;
}

PasteResult pastePsSave(const FileSide& side, Bytes file, int position,
                        const SaveClipboard& clipboard) {
    ps::DirectoryTables tables;
    db::gme::ScanFileDirectory(file, tables);
    const auto title =
        ConstBytes(clipboard.data).subspan(SaveClipboard::kLeadSize, ps::kIdentitySize);
    if (sameGameInFile(file, tables, title))
        return refuse(side, str::kSameGameTwice);
    // The file item itself, a position that names no block and a free block all paste into
    // free blocks.
    if (ps::saveAtPosition(tables, position).blockCount > 0)
        return overwriteSave(side, file, tables, position, clipboard);
    return pasteIntoFreeBlocks(side, file, tables, clipboard);
}

bool sameNoteInFile(ConstBytes file, const PakTables& tables, ConstBytes firstPage) {
    for (int note = 1; note <= tables.noteCount(); ++note) {
        const int start = tables.startPage(note);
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
    if (sameNoteInFile(file, tables, ConstBytes(clipboard.data).first(n64::kPageSize)))
        return refuse(side, str::kSameGameTwice);
    const int need = int(clipboard.n64PageCount());
    const PakPastePlan plan = planPakPaste(tables, directory, need, clipboard.noteEntry);
    switch (plan.refusal) {
    case PakPasteRefusal::None:
        break;
    case PakPasteRefusal::TooManyNotes:
        return refuse(side, str::kSixteenNotesOnly);
    case PakPasteRefusal::NotEnoughSpace:
    case PakPasteRefusal::NothingToPaste:
        return refuse(side, str::kNotEnoughSpace);
    }
    const auto& inode = plan.directory.inodeTable;
    for (int page : {n64::kInodePage, n64::kInodeCopyPage})
        std::copy(inode.begin(), inode.end(),
                  file.begin() + std::ptrdiff_t(db::n64file::pageOffset(std::size_t(page))));
    std::copy(plan.directory.noteTable.begin(), plan.directory.noteTable.end(),
              file.begin() + std::ptrdiff_t(db::n64file::kNoteTableOffset));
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
    return commitFileSide(side, *file) ? PasteResult::Pasted : PasteResult::Failed;
}

} // namespace ombrel::ops
