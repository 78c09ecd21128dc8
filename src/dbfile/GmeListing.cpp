#include "dbfile/GmeListing.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/NoteSlot.h"
#include <array>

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
    std::array<Byte, kNoteSlots * kNoteSlotSize> notes{};
    {
        DatabaseFile file;
        if (!file.open(path, DatabaseFile::Mode::Read) || !file.read(kNotesOffset, notes))
            return listing;
    }
    listing.opened = true;

    GmeFrameSource image(path);
    for (ps::DirectoryEntry& entry :
         ps::listEntries(listing.tables, ps::titlesFrom(image, ps::TitleCut::FilePanel),
                         ps::ListingSide::File)) {
        GmeListingEntry item{std::move(entry), std::nullopt};
        int block = item.entry.block;
        if (block != 0 && isSaveState(listing.tables.state[std::size_t(block)])) {
            std::size_t at = noteOffset(std::size_t(block - 1)) - kNotesOffset;
            item.note = noteLineText(std::span(notes).subspan(at).first<kNoteSlotSize>());
        }
        listing.entries.push_back(std::move(item));
    }
    return listing;
}

} // namespace ombrel::db::gme
