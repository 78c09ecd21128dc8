// A .GME file of any length and contents: its listing (header mirrors, titles from the image,
// note lines), its notes, and frame and note access through the file.
#include "FuzzInput.h"
#include "PsCardChecks.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeListing.h"
#include "dbfile/GmeNotes.h"
#include <vector>

using namespace ombrel;
using namespace ombrel::db;

namespace {
const fuzz::TempFile file(".GME");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::size_t length = fuzz::pickFileLength(input, gme::kFileSize);
    const unsigned frame = unsigned(input.takeByte()) << 3 | input.takeByte();
    const std::size_t slot = input.takeByte() % (gme::kNoteSlots + 1);

    std::vector<Byte> bytes(std::max(length, gme::kFileSize));
    std::vector<fuzz::Region> regions{{0, kHeaderSize}};
    for (const fuzz::Region& r : fuzz::psCardRegions(gme::kImageOffset))
        regions.push_back(r);
    regions.push_back({kNotesOffset, gme::kNoteSlots * kNoteSlotSize});
    fuzz::spreadInto(bytes, input, regions);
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
