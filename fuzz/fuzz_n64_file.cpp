// A .N64 file of any length and contents, read whole from a store in memory: the scan of its
// pak image and the notes of the listed saves, from the bytes.
#include "FuzzFiles.h"
#include "FuzzInput.h"
#include "PakChecks.h"
#include "Seeds.h"
#include "dbfile/DbLayout.h"
#include "dbfile/N64FileCreate.h"
#include "dbfile/N64FileScan.h"
#include "dbfile/NoteSlot.h"
#include "vreader/VirtualReader.h"
#include <utility>
#include <vector>

using namespace ombrel;
using namespace ombrel::db;

namespace {

const std::filesystem::path kPath = "/fuzz/pak.N64";

// The system pages first: they are all the scan reads. Then the header, notes and data pages.
std::vector<fuzz::Region> n64Regions() {
    constexpr std::size_t kSystemPages = n64::kFirstDataPage * n64::kPageSize;
    return {{n64file::kImageOffset, kSystemPages},
            {0, n64file::kImageOffset},
            {n64file::kImageOffset + kSystemPages, n64::kPakSize - kSystemPages}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<Byte> bytes = newN64FileImage();
    std::vector<Byte> pak = vreader::demoN64Pak();
    std::copy_n(pak.begin(), n64::kPakSize, bytes.begin() + n64file::kImageOffset);
    constexpr Byte kExactLength = 0;
    fuzz::Seed seed{kExactLength};
    // The system pages alone keep the seed small.
    fuzz::gatherFrom(bytes, {n64Regions().front()}, seed);
    fuzz::plantSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static test::MemoryFileStore store;
    fuzz::FuzzInput input(data, size);
    const std::size_t length = fuzz::pickFileLength(input, n64file::kFileSize);

    static const std::vector<fuzz::Region> regions = n64Regions();
    const std::vector<Byte>& stored =
        fuzz::putFile(store, kPath, length, n64file::kFileSize, input, regions);
    static DatabaseFile file(kPath, CardMode::N64);
    if (!fuzz::loadFile(store, file))
        return 0;
    const ConstBytes bytes = std::as_const(file).bytes();

    PakTables tables;
    PakDirectory directory;
    ScanN64File(bytes, tables, directory);
    fuzz::checkPakTables(tables, true);
    fuzz::checkPakListing(tables, directory.noteTable);
    for (std::size_t i = 0; i < directory.noteTable.size(); ++i) {
        std::size_t at = n64file::kNoteTableOffset + i;
        fuzz::require(directory.noteTable[i] == (at < length ? stored[at] : 0),
                      "the note table reads the file's bytes, zeros past its end");
    }
    for (std::size_t slot = 0; slot <= n64file::kNoteSlots; ++slot)
        fuzz::require(noteLineText(n64NoteOfSlot(bytes, slot)).size() <= kNoteMaxLength,
                      "a note line fits its slot");

    PakTables alone;
    ScanN64File(bytes, alone);
    fuzz::require(alone.chainPages == tables.chainPages, "both scans agree");
    return 0;
}
