/*
 * Opens and commits the database file for a transfer, and names the save a change concerns.
 * openFileSide() gives the loaded file, the caller edits its bytes, and commitFileSide() compares
 * them with the content still in the store to title the change. Titles come from listing the raw
 * bytes again, not from the caller. openFileSide() and commitFileSide() tell the user about a
 * failure themselves, so a caller just stops.
 */
#include "ops/FileSide.h"
#include "card/PakListing.h"
#include "dbfile/GmeListing.h"
#include "dbfile/N64FileScan.h"
#include "ops/FileMessages.h"
#include "ops/FrameCheck.h"
#include "ops/ListingEntries.h"
#include <algorithm>

namespace ombrel::ops {

std::optional<db::DatabaseFile> openFileSide(const FileSide& side,
                                             db::DatabaseFile::Access access) {
    if (!CheckDatabaseFile(side.store, side.path, side.mode, side.user))
        return std::nullopt;
    db::DatabaseFile file(side.path, side.mode);
    if (const auto error = file.load(side.store, access)) {
        tellFileError(side.user, *error);
        return std::nullopt;
    }
    // A file shorter than its layout would give zeros for the saves it lacks: it is neither read
    // from nor changed.
    if (file.storedSize() < file.bytes().size()) {
        tellFileError(side.user, FileError{FileProblem::WrongSize, side.path});
        return std::nullopt;
    }
    return file;
}

namespace {

std::vector<std::string> savesListed(ConstBytes file, CardMode mode) {
    std::vector<std::string> titles;
    if (mode == CardMode::N64) {
        PakTables tables;
        PakDirectory directory;
        ScanN64File(file, tables, directory);
        for (const PakNoteItem& note : presentPakNotes(tables, directory.noteTable).notes)
            titles.push_back(pakNoteEntry(note).text);
        return titles;
    }
    for (const db::gme::GmeListingEntry& item : db::gme::ListGmeFile(file).entries)
        if (item.entry.kind == ps::EntryKind::Title)
            titles.push_back(item.entry.text);
    return titles;
}

} // namespace

std::optional<std::string> changedSaveTitle(ConstBytes before, ConstBytes after, CardMode mode) {
    std::vector<std::string> was = savesListed(before, mode);
    std::vector<std::string> is = savesListed(after, mode);
    // The first pass finds a title that was added; the second, with the lists swapped, finds one
    // that was taken away: {A, B} to {A} gives nothing at first, then B. An added title wins when
    // both happened. Titles are compared without counting them, so {A, A} to {A} gives no title.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& title : is)
            if (std::find(was.begin(), was.end(), title) == was.end())
                return title;
        std::swap(was, is);
    }
    return std::nullopt;
}

std::optional<std::string> noteSlotTitle(ConstBytes file, CardMode mode, std::size_t slot) {
    if (mode == CardMode::N64) {
        PakTables tables;
        PakDirectory directory;
        ScanN64File(file, tables, directory);
        const PakListing notes = presentPakNotes(tables, directory.noteTable);
        if (slot < notes.notes.size())
            return pakNoteEntry(notes.notes[slot]).text;
        return std::nullopt;
    }
    // Slot 4 belongs to block 5. When that block has no title entry in the listing, there is no
    // title to give.
    for (const db::gme::GmeListingEntry& item : db::gme::ListGmeFile(file).entries)
        if (item.entry.kind == ps::EntryKind::Title && item.entry.block == int(slot) + 1)
            return item.entry.text;
    return std::nullopt;
}

bool commitFileSide(const FileSide& side, const db::DatabaseFile& file, ChangeKind kind) {
    ChangeNote note{kind, std::nullopt};
    // Has to run before the commit, while the store still holds the old content. A failed read
    // costs the change its title but does not stop the commit.
    if (const FileBytes old = side.store.read(side.path, kMaxStoredFileSize); old.ok())
        note.title = changedSaveTitle(old.bytes, file.bytes(), side.mode);
    if (const auto error = file.commit(side.store, note)) {
        tellFileError(side.user, *error);
        return false;
    }
    return true;
}

} // namespace ombrel::ops
