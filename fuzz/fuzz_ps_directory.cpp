// A PlayStation card of arbitrary frames: the directory scan, the listing of both panels with
// titles read from the card, the icons, and the directory edits.
#include "FuzzInput.h"
#include "PsCardChecks.h"
#include "Seeds.h"
#include "card/IconDecoder.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <vector>

using namespace ombrel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Seed seed;
    fuzz::gatherFrom(vreader::demoPlayStationCard(), fuzz::psCardRegions(0), seed);
    seed.push_back(Byte(ps::kFirstSaveBlock));
    fuzz::plantSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    // Kept from run to run: a fresh card-sized buffer each run costs more than the run itself.
    // Only the regions are ever read or written, so only they are cleared.
    static std::vector<Byte> image(ps::kCardSize);
    static const std::vector<fuzz::Region> regions = fuzz::psCardRegions(0);
    fuzz::clearRegions(image, regions);
    fuzz::spreadInto(image, input, regions);
    MemoryFrameSource card(image, ps::kFrameSize);

    ps::DirectoryTables tables;
    fuzz::require(ps::ScanDirectory(card, tables), "a whole card scans");
    fuzz::checkDirectoryTables(tables);

    for (auto side : {ps::ListingSide::Card, ps::ListingSide::File})
        for (auto cut : {ps::TitleCut::CardPanel, ps::TitleCut::FilePanel})
            fuzz::checkEntries(ps::listEntries(tables, ps::titlesFrom(card, cut), side), side);
    fuzz::checkIconOwners(tables);
    ps::IconSlots icons = ps::readIconSlots(card, tables);
    for (const auto& icon : icons)
        if (icon)
            for (const ps::IconImage& picture : icon->images) {
                Byte allBits = 0;
                for (Byte pixel : picture)
                    allBits |= pixel;
                fuzz::require(allBits < ps::IconPalette.size(), "icon pixels index the palette");
            }

    ps::DirectoryTables first;
    ps::DirectoryTables paste;
    fuzz::require(ps::ScanPasteTables(card, first, paste), "a whole card scans for a paste");
    fuzz::require(paste.DisplayOrder == tables.DisplayOrder, "both scans agree");
    fuzz::require(first.blockAt(1) == 0, "the first set describes no card");

    ps::CardFingerprint print;
    fuzz::require(ps::takeCardFingerprint(card, print), "the fingerprint frame reads");
    ps::IsFormatted(ps::DirectoryFrame(image.data(), ps::kFrameSize));

    // Deleting any block leaves tables that still hold together.
    int block = input.takeByte() % (ps::kBlockCount + 1);
    bool deleted = ps::MarkBlockDeleted(card, block);
    fuzz::require(deleted == ps::isSaveBlock(block), "only save blocks can be deleted");
    if (deleted) {
        std::array<Byte, ps::kFrameSize> frame;
        fuzz::require(card.readFrame(unsigned(block), frame), "a deleted block's frame reads");
        fuzz::require(ps::isFreeState(frame[ps::kDirStateOffset]), "a deleted block is free");
        fuzz::require(ps::DirectoryChecksum(frame) == frame[ps::kDirChecksumOffset],
                      "a deleted block's frame is sealed");
        fuzz::require(ps::ScanDirectory(card, tables), "the card scans again");
        fuzz::checkDirectoryTables(tables);
    }
    return 0;
}
