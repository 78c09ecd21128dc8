/*
 * Runs a pak image from disk through the tables, the listing and the ID area check. It is skipped
 * when the environment variable or the file is absent, but a file of the wrong size fails.
 */
#include "card/PakCheck.h"
#include "card/PakListing.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

TEST(SamplePak, FiveNotesOfAnotherProgramList) {
    const char* samples = std::getenv("OMBREL_SAMPLES");
    if (!samples)
        GTEST_SKIP() << "OMBREL_SAMPLES not set";
    std::filesystem::path path = std::filesystem::path(samples) / "n64-pak-5-notes.mpk";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " not found";
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators take each byte as it is; formatted reading would skip bytes that
    // look like white space.
    std::vector<Byte> image(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(image.size(), n64::kPakSize);
    MemoryFrameSource pak(image, n64::kPageSize);

    PakTables tables;
    ASSERT_TRUE(BuildPakTables(pak, tables, true));
    NoteTableBytes noteTable{};
    ASSERT_TRUE(readNoteTable(pak, noteTable));
    PakListing listing = presentPakNotes(tables, noteTable);
    ASSERT_EQ(listing.notes.size(), 5u);
    const int starts[] = {5, 7, 9, 11, 13};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(listing.notes[n].text,
                  "TWINE Game " + std::to_string(n + 1) + ", 2 page(s) used");
        EXPECT_EQ(listing.notes[n].startPage, starts[n]);
        EXPECT_FALSE(listing.notes[n].broken);
    }
    // Five notes of two pages use 10 of the 123 data pages. The free list and the totals text have
    // to agree on the 113 left.
    EXPECT_EQ(tables.freePageCount(), 113);
    EXPECT_EQ(listing.totalsText, " Total used pages=10, Empty pages=113");

    // Emulators write FF FF 01 at bytes 56..58 where a console-formatted pak holds 00 01 01:
    // an ID area as sound as a console's.
    EXPECT_EQ(CheckPak(pak)->state(), PakIdAreaState::Sound);
}

} // namespace
} // namespace ombrel::test
