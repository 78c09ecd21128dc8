#include "dbfile/GmeListing.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeNotes.h"

namespace ombrel::db::gme {
namespace {

bool isSaveState(Byte state) {
    return state == ps::kFirstBlock || state == ps::kMiddleBlock || state == ps::kLastBlock;
}

} // namespace

GmeListing ListGmeFile(const std::filesystem::path& path) {
    GmeListing listing;
    if (!ScanFileDirectory(path, listing.tables))
        return listing;
    std::optional<NotesArea> notes = readGmeNotes(path);
    if (!notes)
        return listing;
    listing.opened = true;

    GmeFrameSource image(path);
    for (ps::DirectoryEntry& entry :
         ps::listEntries(listing.tables, ps::titlesFrom(image, ps::TitleCut::FilePanel),
                         ps::ListingSide::File)) {
        GmeListingEntry item{std::move(entry), std::nullopt};
        int block = item.entry.block;
        if (block != 0 && isSaveState(listing.tables.state[std::size_t(block)])) {
            item.note = noteLineText(noteOfSlot(*notes, std::size_t(block - 1)));
        }
        listing.entries.push_back(std::move(item));
    }
    return listing;
}

} // namespace ombrel::db::gme
