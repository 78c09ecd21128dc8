/*
 * Lists the saves of a database file as self-contained copies, and builds a new database file by
 * placing such copies one at a time. For listing, each platform's reader walks the positions, has
 * the save exported with its directory part, then takes name, game and size from the exported
 * bytes or tables and the notes from the database itself. For placing, SavePlacer holds the
 * growing file as its only changing state: a successful placement replaces it, and the free counts
 * are read from it afresh at each call.
 */
#include "convert/HeldSaves.h"
#include "card/NoteName.h"
#include "card/PsDirectory.h"
#include "card/SaveCodes.h"
#include "convert/ForeignLayouts.h"
#include "convert/SingleSave.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include <algorithm>
#include <optional>

namespace ombrel::convert {

namespace {

// Copies the slot, so a HeldSave stays valid after the database it came from is gone. The offset
// must leave a whole slot inside the file.
std::vector<Byte> noteSlot(ConstBytes database, std::size_t offset) {
    ConstBytes slot = database.subspan(offset, db::kNoteSlotSize);
    return {slot.begin(), slot.end()};
}

// The tables come from the file's header, not from the card image behind it, so the database must
// hold at least a whole header.
ps::DirectoryTables headerTables(ConstBytes database) {
    ps::DirectoryTables tables;
    db::gme::tablesFromHeader(database.first<db::kHeaderSize>(), tables);
    return tables;
}

// The save at a position written out with its directory part; nothing when there is none.
std::optional<HeldSave> heldSaveAt(ConstBytes database, ImageKind kind, int position) {
    SaveResult exported = exportSave(database, kind, position, SaveForm::WithDirectory);
    // A refused export is taken to mean that no save starts here; its text is dropped.
    if (!exported.refusal.empty())
        return std::nullopt;
    HeldSave save;
    save.save = std::move(exported.bytes);
    save.position = position;
    return save;
}

std::vector<HeldSave> psSavesOf(ConstBytes database) {
    std::vector<HeldSave> saves;
    const ps::DirectoryTables tables = headerTables(database);
    for (int position = 1; position <= ps::kSaveBlockCount; ++position) {
        const int first = tables.blockAt(position);
        // A save is listed once, at its first block. A three-block save at positions 2 to 4 is
        // taken at 2, while 3 and 4 fail this test.
        if (!ps::isSaveBlock(first) || tables.state[std::size_t(first)] != ps::kFirstBlock)
            continue;
        std::optional<HeldSave> held = heldSaveAt(database, ImageKind::GmeDatabase, position);
        if (!held)
            continue;
        HeldSave& save = *held;
        const ps::SaveSpan span = ps::saveAtPosition(tables, position);
        save.units = span.blockCount;
        // A save's blocks stand at consecutive positions, but their block numbers may be
        // scattered. The note slot goes by block number, counted from 0: block 5 has slot 4.
        for (int i = 0; i < span.blockCount; ++i)
            save.notes.push_back(noteSlot(
                database, db::gme::noteOffset(std::size_t(tables.blockAt(position + i) - 1))));
        const ConstBytes frame = ConstBytes(save.save).first(kMcsHeaderSize);
        save.name = codeText(frame.subspan(ps::kDirFileNameOffset, ps::kDirFileNameSize));
        const SaveGame game = gameOfDirectoryFrame(frame);
        save.game = game.product.empty() ? save.name : game.product;
        saves.push_back(std::move(*held));
    }
    return saves;
}

// Note numbers start at 1 and run without gaps, so the first refusal ends the list, where the
// PlayStation reader goes on to the next position.
std::vector<HeldSave> notesOf(ConstBytes database) {
    std::vector<HeldSave> saves;
    for (int number = 1; number <= n64::kMaxNotes; ++number) {
        std::optional<HeldSave> held = heldSaveAt(database, ImageKind::N64Database, number);
        if (!held)
            break;
        HeldSave& save = *held;
        // The bytes behind the entry are whole 256-byte pages: 768 of them make 3 units.
        save.units = int((save.save.size() - kNoteFileHeaderSize) / n64::kPageSize);
        save.notes.push_back(noteSlot(database, db::n64file::noteOffset(std::size_t(number - 1))));
        const ConstBytes entry = ConstBytes(save.save).first(kNoteFileHeaderSize);
        const std::string code =
            codeText(entry.subspan(n64::kNoteGameCodeOffset, n64::kNoteGameCodeSize));
        const std::string noteName = decodeEntryName(entry, 0).text;
        // Code "NSME" with name "MARIO" gives "NSME MARIO"; when one is empty, the other stands
        // alone.
        save.name = code.empty() ? noteName : noteName.empty() ? code : code + " " + noteName;
        save.game = code.empty() ? noteName : code;
        saves.push_back(std::move(*held));
    }
    return saves;
}

bool playStation(ImageKind kind) {
    return kind == ImageKind::GmeDatabase;
}

} // namespace

std::vector<HeldSave> savesOf(ConstBytes database, ImageKind kind) {
    return playStation(kind) ? psSavesOf(database) : notesOf(database);
}

SavePlacer::SavePlacer(ImageKind kind)
    : m_kind(kind), m_database(playStation(kind) ? db::gme::emptyGmeFile() : newN64FileImage()) {}

std::string SavePlacer::place(const HeldSave& save) {
    // The states before the placement are needed afterwards to tell which blocks the save took.
    const std::vector<Byte> before = m_database;
    SaveResult placed = placeSave(m_database, m_kind, save.save, false);
    // On a refusal m_database has not been touched, so the placer can go on with other saves.
    if (!placed.refusal.empty())
        return placed.refusal;
    m_database = std::move(placed.bytes);
    if (playStation(m_kind)) {
        // The save took the free blocks in ascending order, each block's note goes with it.
        std::size_t note = 0;
        for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock && note < save.notes.size();
             ++b) {
            // The header's state mirror is indexed by block number. A block that was free before
            // and is not now belongs to this save: with blocks 1 and 2 in use, a two-block save
            // takes 3 and 4, and its notes go to slots 2 and 3.
            const std::size_t at = db::kStateMirrorOffset + std::size_t(b);
            if (!ps::isFreeState(before[at]) || ps::isFreeState(m_database[at]))
                continue;
            std::copy(save.notes[note].begin(), save.notes[note].end(),
                      m_database.begin() + std::ptrdiff_t(db::gme::noteOffset(std::size_t(b - 1))));
            ++note;
        }
    } else if (!save.notes.empty()) {
        // Notes are placed one after another into an empty file: the new note is the last.
        const std::size_t slot = savesOf(m_database, m_kind).size() - 1;
        // Slots count from 0, so the third note's text goes to slot 2.
        std::copy(save.notes.front().begin(), save.notes.front().end(),
                  m_database.begin() + std::ptrdiff_t(db::n64file::noteOffset(slot)));
    }
    return {};
}

int SavePlacer::freeUnits() const {
    int free = 0;
    if (playStation(m_kind)) {
        for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b)
            free += ps::isFreeState(m_database[db::kStateMirrorOffset + std::size_t(b)]) ? 1 : 0;
        return free;
    }
    const std::size_t inode = db::n64file::pageOffset(std::size_t(n64::kInodePage));
    // An inode entry is two bytes and the mark is in the second: page 5 is judged by the byte at
    // inode + 11.
    for (int page = n64::kFirstDataPage; page <= n64::kLastDataPage; ++page)
        free += m_database[inode + 2 * std::size_t(page) + 1] == n64::kInodeFreePage ? 1 : 0;
    return free;
}

bool SavePlacer::noteEntryFree() const {
    if (playStation(m_kind))
        return true;
    // A note's start page is a data page, and those begin above 0, so a zero here marks an unused
    // entry.
    for (int entry = 0; entry < n64::kMaxNotes; ++entry)
        if (m_database[db::n64file::kNoteTableOffset + std::size_t(entry) * n64::kNoteEntrySize +
                       n64::kNoteStartPageOffset] == 0)
            return true;
    return false;
}

} // namespace ombrel::convert
