// A .GME file of any length and contents: its listing (header mirrors, titles from the image,
// note lines), its notes, and frame and note access through the file.
#include "FuzzInput.h"
#include "PsCardChecks.h"
#include "Seeds.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/GmeListing.h"
#include "dbfile/GmeNotes.h"
#include "vreader/VirtualReader.h"
#include <vector>

using namespace ombrel;
using namespace ombrel::db;

namespace {

const fuzz::TempFile file(".GME");

// The header, the parts of the image that are parsed, then the notes.
std::vector<fuzz::Region> gmeRegions() {
    std::vector<fuzz::Region> regions{{0, kHeaderSize}};
    for (const fuzz::Region& r : fuzz::psCardRegions(gme::kImageOffset))
        regions.push_back(r);
    regions.push_back({kNotesOffset, gme::kNoteSlots * kNoteSlotSize});
    return regions;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<Byte> card = vreader::demoPlayStationCard();
    MemoryFrameSource source(card, ps::kFrameSize);
    DatabaseHeaderBytes header;
    gme::HeaderFromCard(source, header);
    std::vector<Byte> bytes(gme::kFileSize);
    std::copy(header.begin(), header.end(), bytes.begin());
    storeNoteText("A note\nof two lines",
                  NoteSlotSpan(bytes.data() + gme::noteOffset(0), kNoteSlotSize));
    std::copy_n(card.begin(), ps::kCardSize, bytes.begin() + gme::kImageOffset);

    constexpr Byte kExactLength = 0;
    fuzz::Seed seed{kExactLength, 0, ps::kFirstSaveBlock, 0};
    fuzz::gatherFrom(bytes, gmeRegions(), seed);
    fuzz::plantSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::size_t length = fuzz::pickFileLength(input, gme::kFileSize);
    // Frames of the card and one block beyond it.
    const unsigned frame = unsigned((input.takeByte() << 8 | input.takeByte()) %
                                    (ps::kFrameCount + ps::kFramesPerBlock));
    const std::size_t slot = input.takeByte() % (gme::kNoteSlots + 1);

    std::vector<Byte> bytes(std::max(length, gme::kFileSize));
    fuzz::spreadInto(bytes, input, gmeRegions());
    bytes.resize(length);
    file.write(bytes);

    gme::GmeListing listing = gme::ListGmeFile(file.path());
    fuzz::require(listing.opened, "an existing file is listed");
    fuzz::checkDirectoryTables(listing.tables);
    std::vector<ps::DirectoryEntry> entries;
    for (const gme::GmeListingEntry& item : listing.entries) {
        entries.push_back(item.entry);
        if (item.note)
            fuzz::require(item.note->size() <= kNoteMaxLength, "a note line fits its slot");
    }
    fuzz::checkEntries(entries, ps::ListingSide::File);

    ps::DirectoryTables tables;
    fuzz::require(gme::ScanFileDirectory(file.path(), tables), "an existing file scans");
    fuzz::require(tables.DisplayOrder == listing.tables.DisplayOrder, "scan and listing agree");

    auto notes = gme::readGmeNotes(file.path());
    fuzz::require(notes.has_value(), "an existing file's notes read");
    noteLineText(gme::noteOfSlot(*notes, slot));

    // Frames read as zeros past the end of the file; writing needs the layout's exact size.
    gme::GmeFrameSource image(file.path());
    std::array<Byte, ps::kFrameSize> frameBytes;
    bool read = image.readFrame(frame, frameBytes);
    fuzz::require(read == (frame < ps::kFrameCount), "every frame of the card reads");
    const std::size_t at = gme::frameOffset(frame);
    for (std::size_t i = 0; read && i < ps::kFrameSize; ++i)
        fuzz::require(frameBytes[i] == (at + i < length ? bytes[at + i] : 0),
                      "a frame reads the file's bytes, zeros past its end");
    bool written = image.writeFrame(frame, frameBytes);
    fuzz::require(written == (read && length == gme::kFileSize),
                  "frames are written only into a file of the layout's size");
    auto noteWrite = gme::writeGmeNote(file.path(), slot, gme::noteOfSlot(*notes, slot));
    fuzz::require((noteWrite == DatabaseFile::Error::None) ==
                      (slot < gme::kNoteSlots && length == gme::kFileSize),
                  "notes are written only into a file of the layout's size");
    return 0;
}
