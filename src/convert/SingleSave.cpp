/*
 * Takes one save out of an in-memory database image, or builds a new image with one save added.
 * exportSave and placeSave check the image's kind and size, then hand over to the PlayStation or
 * the N64 half. Each half first builds tables from the image's own directory data, and those
 * tables tell which blocks or pages to copy and in what order. Nothing is kept between calls and
 * the input image is never changed, so to place several saves, pass each result's bytes in as the
 * next call's database.
 */
#include "convert/SingleSave.h"
#include "card/PakInode.h"
#include "card/PakPaste.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "convert/ForeignLayouts.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeHeader.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::convert {

namespace {

using Frame = std::span<Byte, ps::kFrameSize>;

// Leaves the bytes empty, so a result carries either data or a refusal text.
SaveResult refused(int id, std::string_view argument = {}) {
    return {{}, str::format(id, argument)};
}

// --- PlayStation ---------------------------------------------------------------------------

Frame directoryFrame(Bytes file, int block) {
    // A view into the file, not a copy: what is written to the frame lands in the image. A block's
    // number is also the number of its directory frame.
    return Frame(file.subspan(db::gme::frameOffset(std::size_t(block)), ps::kFrameSize));
}

ConstBytes blockBytes(ConstBytes file, int block) {
    return file.subspan(db::gme::frameOffset(ps::frameOfBlock(block)), ps::kBlockSize);
}

Bytes blockBytes(Bytes file, int block) {
    return file.subspan(db::gme::frameOffset(ps::frameOfBlock(block)), ps::kBlockSize);
}

// The tables come from the database header alone; the directory frames further on are not
// consulted.
ps::DirectoryTables headerTables(ConstBytes file) {
    ps::DirectoryTables tables;
    db::gme::tablesFromHeader(file.first<db::kHeaderSize>(), tables);
    return tables;
}

// The position is a place in the listing, not a block number. saveAtPosition widens it to the
// whole save, and blockAt turns each listing position into the block that holds the data.
SaveResult exportPsSave(ConstBytes file, int position, SaveForm form) {
    const ps::DirectoryTables tables = headerTables(file);
    const ps::SaveSpan span = ps::saveAtPosition(tables, position);
    if (span.blockCount == 0)
        return refused(str::kNoSaveAtPosition, std::to_string(position));
    SaveResult result;
    const int first = tables.blockAt(span.firstPosition);
    // The frame goes out as it stands, with links that fit only this image; importPsSave writes
    // new ones. With this frame a two-block save comes to 128 + 2 x 8,192 = 16,512 bytes.
    if (form == SaveForm::WithDirectory) {
        auto frame = file.subspan(db::gme::frameOffset(std::size_t(first)), ps::kFrameSize);
        result.bytes.assign(frame.begin(), frame.end());
    }
    for (int i = 0; i < span.blockCount; ++i) {
        ConstBytes block = blockBytes(file, tables.blockAt(span.firstPosition + i));
        result.bytes.insert(result.bytes.end(), block.begin(), block.end());
    }
    return result;
}

// Compares the opening bytes of each save's first block, not directory names. Blocks in any other
// state, such as later blocks of a chain, are passed over. titleFrame must hold at least
// kIdentitySize bytes.
bool sameGameInFile(ConstBytes file, const ps::DirectoryTables& tables, ConstBytes titleFrame) {
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        if (tables.state[std::size_t(b)] != ps::kFirstBlock)
            continue;
        ConstBytes title = blockBytes(file, b).first(ps::kIdentitySize);
        if (std::equal(title.begin(), title.end(), titleFrame.begin()))
            return true;
    }
    return false;
}

// The save must already be in .mcs form, as its size is not checked here. The block count follows
// from the size: (16,512 - 128) / 8,192 = 2.
SaveResult importPsSave(ConstBytes database, ConstBytes save, bool sameGameCheck) {
    const std::size_t need = (save.size() - kMcsHeaderSize) / ps::kBlockSize;
    const ps::DirectoryTables tables = headerTables(database);
    ConstBytes blocks = save.subspan(kMcsHeaderSize);
    if (sameGameCheck && sameGameInFile(database, tables, blocks.first(ps::kIdentitySize)))
        return refused(str::kSameGameTwice);
    // The free list is read from index 1 and ends at kNoBlock or after kSaveBlockCount entries.
    // Its order decides where the blocks land.
    std::vector<int> free;
    for (int i = 1; i <= ps::kSaveBlockCount && tables.FreeList[std::size_t(i)] != ps::kNoBlock;
         ++i)
        free.push_back(tables.FreeList[std::size_t(i)]);
    if (free.size() < need)
        return refused(str::kNotEnoughSpace);

    // Every refusal is behind us, so a half-placed save is never returned. file points into
    // result.bytes, which must not be resized from here on.
    SaveResult result{{database.begin(), database.end()}, {}};
    Bytes file(result.bytes);
    for (std::size_t i = 0; i < need; ++i) {
        const int target = free[i];
        const bool last = i + 1 == need;
        Frame frame = directoryFrame(file, target);
        if (i == 0) {
            std::copy_n(save.begin(), ps::kFrameSize, frame.begin());
            // The size is set from the blocks really present, whatever the copied frame said.
            ps::setSaveSize(frame, need);
        } else {
            // Later blocks' directory frames are not in the file: they hold only state and link.
            std::fill(frame.begin(), frame.end(), Byte(0));
        }
        // A one-block save is both first and last: it takes the first-block state, yet still gets
        // the no-link value.
        const Byte state = i == 0 ? ps::kFirstBlock : last ? ps::kLastBlock : ps::kMiddleBlock;
        // Links count save blocks from zero while block numbers start at 1. With free blocks 3 and
        // 5, block 3 gets the link 4.
        const Byte link = last ? ps::kNoLink : Byte(free[i + 1] - 1);
        frame[ps::kDirStateOffset] = state;
        frame[ps::kDirLinkOffset] = link;
        if (last)
            frame[ps::kDirLinkHighOffset] = ps::kNoLink;
        // Sealing comes after state, link and size are written, because the checksum covers them.
        ps::sealDirectoryFrame(frame);
        // The header repeats state and link. headerTables reads only the header, so without these
        // two writes the next placement would still take this block for free.
        file[db::kStateMirrorOffset + std::size_t(target)] = state;
        file[db::kLinkMirrorOffset + std::size_t(target)] = link;
        ConstBytes block = blocks.subspan(i * ps::kBlockSize, ps::kBlockSize);
        std::copy(block.begin(), block.end(), blockBytes(file, target).begin());
    }
    return result;
}

// --- N64 -----------------------------------------------------------------------------------

ConstBytes pageBytes(ConstBytes file, int page) {
    return file.subspan(db::n64file::pageOffset(std::size_t(page)), n64::kPageSize);
}

Bytes pageBytes(Bytes file, int page) {
    return file.subspan(db::n64file::pageOffset(std::size_t(page)), n64::kPageSize);
}

// Reads the inode table from its main page only; the copy page is not compared with it.
PakDirectory pakDirectory(ConstBytes file) {
    PakDirectory directory;
    ConstBytes inode = pageBytes(file, n64::kInodePage);
    std::copy(inode.begin(), inode.end(), directory.inodeTable.begin());
    ConstBytes notes = file.subspan(db::n64file::kNoteTableOffset, n64::kNoteTableSize);
    std::copy(notes.begin(), notes.end(), directory.noteTable.begin());
    return directory;
}

// Gives the entry's byte offset in the note table, not its index: the third 32-byte entry gives
// 64. Searching for start page 0 finds the first free entry, and -1 means no match.
int entryOfStartPage(const NoteTableBytes& noteTable, int startPage) {
    for (std::size_t entry = 0; entry < n64::kNoteTableSize; entry += n64::kNoteEntrySize)
        if (noteTable[entry + n64::kNoteStartPageOffset] == startPage)
            return int(entry);
    return -1;
}

SaveResult exportNote(ConstBytes file, int noteNumber, SaveForm form) {
    const PakDirectory directory = pakDirectory(file);
    PakTables tables;
    BuildPakTables(directory, tables, false);
    const int start = tables.startPage(noteNumber);
    const int position = tables.notePosition(noteNumber);
    // Both the start page and the chain position must be valid before chainPages is read.
    if (!isPakDataPage(start) || position < 0)
        return refused(str::kNoSaveAtPosition, std::to_string(noteNumber));
    SaveResult result;
    if (form == SaveForm::WithDirectory) {
        const int entry = entryOfStartPage(directory.noteTable, start);
        auto source = directory.noteTable.begin() + entry;
        result.bytes.assign(source, source + n64::kNoteEntrySize);
        // The mark overwrites the start page in the exported entry, which means nothing outside
        // this pak. It is written to the result's copy, so the database stays as it was.
        std::copy(std::begin(kNoteFileMark), std::end(kNoteFileMark),
                  result.bytes.begin() + kNoteFileMarkOffset);
    }
    const int count = tables.pageCountAt(position);
    for (int i = 0; i < count; ++i) {
        ConstBytes page = pageBytes(file, tables.chainPages[std::size_t(position + i)]);
        result.bytes.insert(result.bytes.end(), page.begin(), page.end());
    }
    return result;
}

// Two notes count as the same game when their whole first pages are equal. Notes whose start is no
// data page are skipped, since there is no page to compare.
bool sameNoteInFile(ConstBytes file, const PakTables& tables, ConstBytes firstPage) {
    for (int note = 1; note <= tables.noteCount(); ++note) {
        const int start = tables.startPage(note);
        if (!isPakDataPage(start))
            continue;
        ConstBytes page = pageBytes(file, start);
        if (std::equal(page.begin(), page.end(), firstPage.begin()))
            return true;
    }
    return false;
}

// The save must already be in .note form. Its size gives the page count: a 32-byte entry and three
// 256-byte pages, 800 bytes, give 3.
SaveResult importNote(ConstBytes database, ConstBytes save, bool sameGameCheck) {
    const int need = int((save.size() - kNoteFileHeaderSize) / n64::kPageSize);
    ConstBytes entry = save.first(kNoteFileHeaderSize);
    ConstBytes pages = save.subspan(kNoteFileHeaderSize);
    const PakDirectory directory = pakDirectory(database);
    PakTables tables;
    BuildPakTables(directory, tables, true);
    if (sameGameCheck && sameNoteInFile(database, tables, pages.first(n64::kPageSize)))
        return refused(str::kSameGameTwice);
    // Looked up before the paste is planned: in the planned table the entry already has a start
    // page, and a search for 0 would miss it. It must be the same entry the plan fills. With no
    // free entry this is -1, so it may be used only once the refusals below have returned.
    const int target = entryOfStartPage(directory.noteTable, 0);
    const PakPastePlan plan = planPakPaste(tables, directory, need, entry);
    switch (plan.refusal) {
    case PakPasteRefusal::None:
        break;
    case PakPasteRefusal::TooManyNotes:
        return refused(str::kSixteenNotesOnly);
    case PakPasteRefusal::NotEnoughSpace:
    case PakPasteRefusal::NothingToPaste:
        return refused(str::kNotEnoughSpace);
    }

    SaveResult result{{database.begin(), database.end()}, {}};
    Bytes file(result.bytes);
    NoteTableBytes noteTable = plan.directory.noteTable;
    // The mark of the file form sits where the entry's start page has its high byte.
    noteTable[std::size_t(target) + kNoteFileMarkOffset] = 0;
    // Both inode pages get the same bytes, so the table and its copy agree.
    std::copy(plan.directory.inodeTable.begin(), plan.directory.inodeTable.end(),
              pageBytes(file, n64::kInodePage).begin());
    std::copy(plan.directory.inodeTable.begin(), plan.directory.inodeTable.end(),
              pageBytes(file, n64::kInodeCopyPage).begin());
    std::copy(noteTable.begin(), noteTable.end(),
              file.begin() + std::ptrdiff_t(db::n64file::kNoteTableOffset));
    // plan.pages lists the target pages in chain order. If it holds 7, 9 and 10, the save's second
    // page goes to page 9.
    for (std::size_t i = 0; i < plan.pages.size(); ++i) {
        ConstBytes page = pages.subspan(i * n64::kPageSize, n64::kPageSize);
        std::copy(page.begin(), page.end(), pageBytes(file, plan.pages[i]).begin());
    }
    return result;
}

// The exact size is what keeps the offsets of blocks, pages and tables inside the image, as the
// helpers above do no range checks. Any kind other than the two databases fails, so callers may
// treat "not GmeDatabase" as N64 afterwards.
bool databaseOfLayoutSize(ConstBytes database, ImageKind kind) {
    return (kind == ImageKind::GmeDatabase && database.size() == db::gme::kFileSize) ||
           (kind == ImageKind::N64Database && database.size() == db::n64file::kFileSize);
}

} // namespace

SaveResult exportSave(ConstBytes database, ImageKind kind, int position, SaveForm form) {
    if (!databaseOfLayoutSize(database, kind))
        return refused(str::kNotADatabaseFile, kindName(kind));
    if (kind == ImageKind::GmeDatabase)
        return exportPsSave(database, position, form);
    return exportNote(database, position, form);
}

SaveResult placeSave(ConstBytes database, ImageKind kind, ConstBytes save, bool sameGameCheck) {
    if (!databaseOfLayoutSize(database, kind))
        return refused(str::kNotADatabaseFile, kindName(kind));
    return kind == ImageKind::GmeDatabase ? importPsSave(database, save, sameGameCheck)
                                          : importNote(database, save, sameGameCheck);
}

} // namespace ombrel::convert
