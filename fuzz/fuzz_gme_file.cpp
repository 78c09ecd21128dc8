// A .GME file of any length and contents, read whole from a store in memory: its listing
// (header mirrors, titles from the image, note lines), its notes and frames from the bytes, and
// a note edited and committed back.
#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "PsCardChecks.h"
#include "Seeds.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/GmeListing.h"
#include "dbfile/GmeNotes.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <utility>
#include <vector>

using namespace ombrel;
using namespace ombrel::db;

namespace {

const std::filesystem::path kPath = "/fuzz/card.GME";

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
    fuzz::require(gme::HeaderFromCard(source, header), "the demo card's header is read");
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
    static test::MemoryFileStore store;
    fuzz::FuzzInput input(data, size);
    const std::size_t length = fuzz::pickFileLength(input, gme::kFileSize);
    // Frames of the card and one block beyond it.
    const unsigned frame = unsigned((input.takeByte() << 8 | input.takeByte()) %
                                    (ps::kFrameCount + ps::kFramesPerBlock));
    const std::size_t slot = input.takeByte() % (gme::kNoteSlots + 1);

    static const std::vector<fuzz::Region> regions = gmeRegions();
    const std::vector<Byte>& stored =
        fuzz::putFile(store, kPath, length, gme::kFileSize, input, regions);
    static DatabaseFile file(kPath, CardMode::PlayStation);
    if (!fuzz::loadFile(store, file))
        return 0;
    const ConstBytes bytes = std::as_const(file).bytes();
    fuzz::require(bytes.size() >= gme::kFileSize, "a short file is padded to the layout");

    gme::GmeListing listing = gme::ListGmeFile(bytes);
    fuzz::checkDirectoryTables(listing.tables);
    std::vector<ps::DirectoryEntry> entries;
    for (const gme::GmeListingEntry& item : listing.entries) {
        entries.push_back(item.entry);
        if (item.note)
            fuzz::require(item.note->size() <= kNoteMaxLength, "a note line fits its slot");
    }
    fuzz::checkEntries(entries, ps::ListingSide::File);

    ps::DirectoryTables tables;
    gme::ScanFileDirectory(bytes, tables);
    fuzz::require(tables.DisplayOrder == listing.tables.DisplayOrder, "scan and listing agree");
    const NoteSlotView note = gme::noteOfSlot(bytes, slot);
    noteLineText(note);

    // Frames read the file's bytes and zeros past its end; only the card's frames exist.
    MemoryFrameSource image = gme::readOnlyImageFrames(bytes);
    std::array<Byte, ps::kFrameSize> frameBytes;
    bool read = image.readFrame(frame, frameBytes);
    fuzz::require(read == (frame < ps::kFrameCount), "every frame of the card reads");
    const std::size_t at = gme::frameOffset(frame);
    for (std::size_t i = 0; read && i < ps::kFrameSize; ++i)
        fuzz::require(frameBytes[i] == (at + i < length ? stored[at + i] : 0),
                      "a frame reads the file's bytes, zeros past its end");
    fuzz::require(!image.writeFrame(frame, frameBytes), "a read-only image refuses writes");

    // A note is committed only into a file of the layout's size, which then keeps its length.
    std::array<Byte, kNoteSlotSize> edited;
    std::copy(note.begin(), note.end(), edited.begin());
    storeNoteText("edited", edited);
    const bool written = gme::storeGmeNote(file.bytes(), slot, edited) && !file.commit(store);
    fuzz::require(written == (slot < gme::kNoteSlots && length == gme::kFileSize),
                  "notes are written only into a file of the layout's size");
    fuzz::require(stored.size() == length, "a commit keeps the file's length");
    return 0;
}
