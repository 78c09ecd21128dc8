#include "ops/FileListing.h"
#include "card/PakListing.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeListing.h"
#include "dbfile/N64FileScan.h"
#include "dbfile/NoteSlot.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileMessages.h"
#include "ops/ListingEntries.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <filesystem>

namespace ombrel::ops {

namespace {

void listGmeFile(ConstBytes file, Listing& listing) {
    db::gme::GmeListing gme = db::gme::ListGmeFile(file);
    for (db::gme::GmeListingEntry& item : gme.entries) {
        listing.entries.push_back(directoryEntry(std::move(item.entry), gme.tables));
        listing.entries.back().note = std::move(item.note);
    }
    listing.expanded = true;
    if (const int orphans = ps::orphanBlockCount(gme.tables); orphans > 0)
        listing.totals = str::format(str::kListingOrphanBlocks, std::to_string(orphans));
    MemoryFrameSource image = db::gme::readOnlyImageFrames(file);
    addProductCodes(listing, ps::readDirectoryBytes(image, ps::kFirstSaveBlock).productCode);
    addIcons(listing, ps::readIconSlots(image, gme.tables));
}

void listN64File(ConstBytes file, Listing& listing) {
    PakTables tables;
    PakDirectory directory;
    ScanN64File(file, tables, directory);
    const PakListing notes = presentPakNotes(tables, directory.noteTable, directory.inodeTable);
    for (const PakNoteItem& note : notes.notes)
        listing.entries.push_back(pakNoteEntry(note));

    // Slot d holds the note of the listed note d + 1. The listed notes are counted, not the
    // start pages, since a start page byte may itself read like the table's end mark.
    const std::size_t listed = std::min(listing.entries.size(), db::n64file::kNoteSlots);
    for (std::size_t d = 0; d < listed; ++d)
        listing.entries[d].note = db::noteLineText(n64NoteOfSlot(file, d));
    listing.expanded = true;
    listing.totals = notes.totalsText;
    const ConstBytes table = file.subspan(db::n64file::pageOffset(n64::kInodePage), n64::kPageSize);
    const ConstBytes copy =
        file.subspan(db::n64file::pageOffset(n64::kInodeCopyPage), n64::kPageSize);
    if (!std::equal(table.begin(), table.end(), copy.begin()))
        *listing.totals += str::text(str::kListingInodeCopyDiffers);
}

Listing fileItemAlone(CardMode mode, const std::string& rootText) {
    Listing listing;
    listing.rootText = rootText;
    listing.rootImagePair = kFileItemImagePair;
    listing.totalsImagePair = kFileItemImagePair;
    listing.mode = mode;
    return listing;
}

} // namespace

Listing listDatabaseBytes(ConstBytes file, CardMode mode, const std::string& rootText) {
    Listing listing = fileItemAlone(mode, rootText);
    if (mode == CardMode::N64)
        listN64File(file, listing);
    else
        listGmeFile(file, listing);
    return listing;
}

Listing ListDatabaseFile(const SettingsStore& settings, FileStore& store, CardMode mode,
                         UserInteraction& user) {
    const std::filesystem::path path = db::DatabasePath(settings, mode);
    Listing listing = fileItemAlone(mode, path.string());
    // No file has been chosen yet (both settings empty, as on a first start): the file item
    // stands alone, with nothing to tell.
    if (path.empty())
        return listing;
    if (!acceptDatabaseExtension(path, mode, user))
        return listing;
    db::DatabaseFile file(path, mode);
    if (std::optional<FileError> error = file.load(store)) {
        // A missing file shows its name alone; a file that is there but cannot be read is told.
        if (error->problem != FileProblem::NotFound)
            tellFileError(user, *error);
        return listing;
    }
    return listDatabaseBytes(file.bytes(), mode, listing.rootText);
}

} // namespace ombrel::ops
