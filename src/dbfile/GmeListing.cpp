/*
 * Combines three parts of the file: the header mirrors give the block tables, the image frames
 * give the titles, and the notes area gives each save block its text.
 */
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

GmeListing ListGmeFile(ConstBytes file) {
    GmeListing listing;
    ScanFileDirectory(file, listing.tables);
    MemoryFrameSource image = readOnlyImageFrames(file);
    for (ps::DirectoryEntry& entry :
         ps::listEntries(listing.tables, ps::titlesFrom(image, ps::TitleCut::FilePanel),
                         ps::ListingSide::File)) {
        GmeListingEntry item{std::move(entry), std::nullopt};
        int block = item.entry.block;
        // Block 0 has no slot, and block - 1 would turn into a huge unsigned number; block 3 reads
        // slot 2.
        if (block != 0 && isSaveState(listing.tables.state[std::size_t(block)]))
            item.note = noteLineText(noteOfSlot(file, std::size_t(block - 1)));
        listing.entries.push_back(std::move(item));
    }
    return listing;
}

} // namespace ombrel::db::gme
