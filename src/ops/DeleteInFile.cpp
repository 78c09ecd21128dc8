/*
 * Deletes a save from a database file held in memory and commits the result once. DeleteFromFile
 * asks, checks and opens the file, then copies the save, records what an Undelete needs, clears
 * the notes and frees the save; the order matters, as the earlier steps need the directory as it
 * was before the freeing. The copy and the record are built in locals and reach the caller only
 * after the commit went through, so a failed delete leaves the caller's clipboard and record as
 * they were.
 */
#include "ops/DeleteInFile.h"
#include "card/FrameSource.h"
#include "card/PakFreeNote.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "dbfile/CheckDatabaseFile.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/N64FileScan.h"
#include "ops/CopyFromFile.h"
#include "ops/FrameCheck.h"
#include "res/StringTable.h"
#include <algorithm>
#include <vector>

namespace ombrel::ops {

namespace {

// The blocks of the PlayStation save at position, in chain order; empty when none is there.
std::vector<int> blocksOfSave(ConstBytes file, int position) {
    ps::DirectoryTables tables;
    db::gme::ScanFileDirectory(file, tables);
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    std::vector<int> blocks;
    for (int i = 0; i < span.blockCount; ++i)
        blocks.push_back(tables.blockAt(span.firstPosition + i));
    return blocks;
}

PakTables noteTables(ConstBytes file) {
    PakTables tables;
    ScanN64File(file, tables);
    return tables;
}

// The range is tested first, so startPage is asked only about numbers from 1 to kMaxNotes. A start
// page of kEnd means that the number has no note.
bool hasNote(const PakTables& tables, int noteNumber) {
    return noteNumber >= 1 && noteNumber <= n64::kMaxNotes &&
           tables.startPage(noteNumber) != PakTables::kEnd;
}

// The pak image inside the file, as a view and not a copy: what is written through it changes the
// file's bytes.
Bytes imageOf(Bytes file) {
    return file.subspan(db::n64file::kImageOffset, n64::kPakSize);
}

bool askDelete(const FileSide& side) {
    return confirmChange(side.user, side.mode == CardMode::N64 ? str::kDeleteInN64FileQuestion
                                                               : str::kDeleteInGmeFileQuestion);
}

} // namespace

void recordFileUndelete(ConstBytes file, const FileSide& side, UndeleteRecord& record) {
    // Starts from an empty record, so that nothing of an earlier delete, perhaps of the other
    // mode, stays in the fields this mode does not fill.
    record = UndeleteRecord{};
    record.side = Side::File;
    record.mode = side.mode;
    // Normalized, so that two spellings of one path, such as a/./b.GME and a/b.GME, give the same
    // text.
    record.filePath = side.path.lexically_normal().string();
    if (side.mode == CardMode::N64) {
        const auto page = [&](int p) {
            return file.subspan(db::n64file::pageOffset(std::size_t(p)), n64::kPageSize);
        };
        std::ranges::copy(page(n64::kInodePage), record.inodePage.begin());
        std::ranges::copy(page(n64::kNotePage0), record.notePage3.begin());
        std::ranges::copy(page(n64::kNotePage1), record.notePage4.begin());
        std::ranges::copy(
            file.subspan(db::kNotesOffset, db::n64file::kNoteSlots * db::kNoteSlotSize),
            record.notesBackup.begin());
    } else {
        std::ranges::copy(file.first(db::kHeaderSize), record.fileHeader.begin());
        // Of each directory frame only the state and checksum bytes are kept, those of frame k at
        // index k.
        for (std::size_t k = 0; k < UndeleteRecord::kDirectoryFrames; ++k) {
            const auto frame = file.subspan(db::gme::frameOffset(k), ps::kFrameSize);
            record.stateBytes[k] = frame[ps::kDirStateOffset];
            record.checksumBytes[k] = frame[ps::kDirChecksumOffset];
        }
        std::ranges::copy(file.subspan(db::kNotesOffset, db::gme::kNoteSlots * db::kNoteSlotSize),
                          record.notesBackup.begin());
    }
    record.available = true;
}

bool DeleteInFile(Bytes file, CardMode mode, int position) {
    if (mode == CardMode::N64) {
        const PakTables tables = noteTables(file);
        if (!hasNote(tables, position))
            return false;
        MemoryFrameSource pak(imageOf(file), n64::kPageSize);
        // The deletion is planned from tables scanned before any page is changed; the result tells
        // whether the pak's pages could be written.
        return DeletePakNote(pak, planNoteDeletion(tables, position));
    }
    const std::vector<int> blocks = blocksOfSave(file, position);
    if (blocks.empty())
        return false;
    // The list of blocks is complete before the loop starts, because it comes from the directory
    // that the loop changes.
    MemoryFrameSource image = db::gme::imageFrames(file);
    for (int block : blocks) {
        // Both mirrors are indexed by the block number itself, so block 3 has its state at
        // kStateMirrorOffset + 3. They change together with the block's directory frame, so that
        // the two do not disagree.
        file[db::kStateMirrorOffset + std::size_t(block)] = ps::kFreeBlockMask;
        file[db::kLinkMirrorOffset + std::size_t(block)] = ps::kNoLink;
        ps::MarkBlockDeleted(image, block);
    }
    return true;
}

void clearNotesOfSave(Bytes file, CardMode mode, int position) {
    if (mode == CardMode::N64) {
        if (position < 1 || position > int(db::n64file::kNoteSlots))
            return;
        // The later notes move up one slot; the last slot keeps what it held.
        const auto from =
            file.begin() + std::ptrdiff_t(db::n64file::noteOffset(std::size_t(position)));
        const auto end =
            file.begin() + std::ptrdiff_t(db::n64file::noteOffset(db::n64file::kNoteSlots));
        // Positions count from 1 and slots from 0: for position 3, slot 3 is copied onto slot 2,
        // the deleted note's, and so on to the end. The target lies before the source, which lets
        // a forward copy handle the overlap.
        std::copy(from, end, from - std::ptrdiff_t(db::kNoteSlotSize));
        return;
    }
    for (int block : blocksOfSave(file, position)) {
        // Blocks count from 1 and note slots from 0, so the note of block 1 is in slot 0.
        const auto slot =
            file.subspan(db::gme::noteOffset(std::size_t(block - 1)), db::kNoteSlotSize);
        std::ranges::fill(slot, Byte(0));
    }
}

DeleteResult DeleteFromFile(const FileSide& side, int position, bool totalsLine,
                            SaveClipboard& clipboard, UndeleteRecord& record) {
    if (!askDelete(side))
        return DeleteResult::Cancelled;
    if (position == kNoFilePosition || position == kFileItemPosition)
        return DeleteResult::Cancelled;
    if (!db::CheckDatabaseFile(side.store, side.path, side.mode, side.user))
        return DeleteResult::Failed;
    if (totalsLine) {
        tellFileSide(side, str::kCannotSelectAll, MessageIcon::None);
        return DeleteResult::Refused;
    }
    std::optional<db::DatabaseFile> file = openFileSide(side);
    if (!file)
        return DeleteResult::Failed;
    // A view into the opened file: the changes made through it below are what commitFileSide
    // writes.
    Bytes bytes = file->bytes();
    // An N64 position without a note says nothing; a free PlayStation entry is told by the copy.
    if (side.mode == CardMode::N64 && !hasNote(noteTables(bytes), position))
        return DeleteResult::Cancelled;
    SaveClipboard copy;
    if (copyFileSave(bytes, side.mode, position, copy, side.user) != CopyResult::Copied)
        return DeleteResult::Refused;
    UndeleteRecord taken;
    // Taken before the notes are cleared, since the record includes the notes area; taken later,
    // it would hold the cleared notes.
    recordFileUndelete(bytes, side, taken);
    // Must come before DeleteInFile: a PlayStation save's note slots are found through its blocks
    // in the directory, and once freed the save is no longer found there.
    clearNotesOfSave(bytes, side.mode, position);
    if (!DeleteInFile(bytes, side.mode, position) || !commitFileSide(side, *file, ChangeKind::Delete))
        return DeleteResult::Failed;
    clipboard = std::move(copy);
    clipboard.hasSave = false;
    record = taken;
    return DeleteResult::Deleted;
}

} // namespace ombrel::ops
