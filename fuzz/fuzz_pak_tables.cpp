// N64 paks of arbitrary pages: the tables and the notes listing built from raw system tables,
// the note names, the format check, the plan of a paste and the freeing of every note.
#include "FuzzInput.h"
#include "PakChecks.h"
#include "Seeds.h"
#include "card/PakCheck.h"
#include "card/PakFreeNote.h"
#include "card/PakPaste.h"
#include "vreader/VirtualReader.h"
#include <algorithm>
#include <array>
#include <vector>

using namespace ombrel;

namespace {

void checkPastePlan(const PakTables& pasteTables, const PakDirectory& current, int pageCount,
                    ConstBytes noteEntry) {
    PakPastePlan plan = planPakPaste(pasteTables, current, pageCount, noteEntry);
    if (plan.refusal != PakPasteRefusal::None) {
        fuzz::require(plan.pages.empty(), "a refused paste takes no page");
        return;
    }
    fuzz::require(plan.pages.size() == std::size_t(pageCount), "a paste takes the note's pages");
    std::array<bool, n64::kPageCount> free{};
    const int freePages = pasteTables.freePageCount();
    for (int i = 0; i < freePages; ++i)
        free[pasteTables.freePages[std::size_t(i)]] = true;
    std::array<bool, n64::kPageCount> taken{};
    for (int page : plan.pages) {
        fuzz::require(isPakDataPage(page) && !taken[std::size_t(page)],
                      "a paste takes distinct data pages");
        taken[std::size_t(page)] = true;
        fuzz::require(free[std::size_t(page)], "a paste takes free pages");
    }
    fuzz::require(inodeChecksumValid(plan.directory.inodeTable),
                  "the planned inode table is sealed");
    PakTables after;
    BuildPakTables(plan.directory, after, false);
    fuzz::require(after.noteCount() == pasteTables.noteCount() + 1, "a paste adds one note");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr Byte kPastePages = 3;
    fuzz::Seed seed{kPastePages, Byte(n64::kFirstDataPage)};
    seed.resize(seed.size() + n64::kNoteEntrySize);
    // The system pages of the demo pak.
    fuzz::gatherFrom(vreader::demoN64Pak(), {{0, n64::kFirstDataPage * n64::kPageSize}}, seed);
    fuzz::plantSeeds(*argc, *argv, {seed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    int pasteLength = input.takeByte();
    int nameStart = input.takeByte();
    std::array<Byte, n64::kNoteEntrySize> noteEntry{};
    input.takeInto(noteEntry);

    // Pages 0..4 are the system pages every parser reads; the data pages follow.
    // Kept from run to run: a fresh pak-sized buffer each run costs more than the run itself.
    static std::vector<Byte> image(n64::kPakSize);
    std::fill(image.begin(), image.end(), Byte(0));
    fuzz::spreadInto(image, input, {{0, n64::kPakSize}});
    MemoryFrameSource pak(image, n64::kPageSize);

    CheckPak(pak);
    PakDirectory directory;
    fuzz::require(readPakDirectory(pak, directory), "a whole pak reads");
    // Without free pages here; the tables of the paste below, built from the same pages, are
    // checked with them.
    PakTables tables;
    BuildPakTables(directory, tables, false);
    fuzz::checkPakTables(tables, false);
    fuzz::checkPakListing(tables, directory.noteTable);
    fuzz::checkNoteName(DecodeNoteName(directory.noteTable, nameStart));
    fuzz::checkNoteName(DecodeNoteName(
        ConstBytes(directory.noteTable).first(std::size_t(nameStart) % n64::kNoteTableSize),
        nameStart));
    fuzz::checkNoteName(DecodeNoteName(pak, nameStart));

    PakTables pasteTables;
    fuzz::require(BuildPakTables(pak, pasteTables, true), "a whole pak builds its tables");
    fuzz::checkPakTables(pasteTables, true);
    checkPastePlan(pasteTables, directory, pasteLength % (n64::kDataPageCount + 2), noteEntry);

    // Deleting every note, last first, leaves a pak without notes; each delete leaves the
    // other notes' chains as they were. The tables after one delete are those before the next.
    PakTables tablesA;
    PakTables tablesB;
    PakTables* before = &tablesA;
    PakTables* left = &tablesB;
    fuzz::require(BuildPakTables(pak, *before, false), "a whole pak builds its tables");
    for (int v = pasteTables.noteCount(); v >= 1; --v) {
        fuzz::require(DeletePakNote(pak, planNoteDeletion(*before, v)), "a note can be deleted");
        fuzz::require(BuildPakTables(pak, *left, false), "a whole pak builds its tables");
        const int others = before->notePosition(v);
        fuzz::require(left->positionCount() == others &&
                          std::equal(left->chainPages.begin(), left->chainPages.begin() + others,
                                     before->chainPages.begin()),
                      "a delete leaves the other notes' pages");
        std::swap(before, left);
    }
    PakTables after;
    fuzz::require(BuildPakTables(pak, after, true), "the pak builds its tables again");
    fuzz::checkPakTables(after, true);
    fuzz::require(after.noteCount() == 0, "no note is left after deleting every note");
    return 0;
}
