// Refreshes of damaged paks: a pak whose saves are sound is listed whatever its ID area holds
// beyond its primary block, notes that share pages list whole, and the status bar says so.
#include "RefreshFixture.h"
#include "n64pak/PakFixture.h"
#include "res/StringTable.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ombrel::test {
namespace {

// A pak with two notes whose ID area an older program wrote: the second checksum of the
// block at 32 is FEFD, and the three copies are zero.
TestPak olderPak() {
    TestPak pak;
    pak.addNote(0, {5, 6}, "GOLF");
    pak.addNote(1, {7}, "RACER");
    pak.page(0)[63] = 0xFD;
    for (int at : {96, 128, 192})
        std::fill_n(pak.page(0).begin() + at, 32, Byte(0));
    return pak;
}

const std::vector<std::string> kOlderPakLines = {
    "Memory Card",
    "  GOLF Game 1, 2 page(s) used",
    "  RACER Game 2, 1 page(s) used",
    " Total used pages=3, Empty pages=120",
};

TEST_F(RefreshTest, PakWithAnOlderIdAreaIsListedWithoutAQuestion) {
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(olderPak().image()));
    refresh->Refresh();
    EXPECT_EQ(lines(), kOlderPakLines);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(refresh->CardFormatted());
    EXPECT_EQ(user.statuses, std::vector<int>{status::kPakIdAreaDamaged});
    EXPECT_EQ(str::statusText(status::kPakIdAreaDamaged), "Memory card ID area damaged");

    // The poll keeps saying so while the pak stays in.
    refresh->PollStatus();
    EXPECT_EQ(user.statuses.back(), status::kPakIdAreaDamaged);
}

// Pages chained in the inode table that no note holds (a paste pulled before its note entry
// was written) are not counted as empty, and are told with the status; so are inode tables
// that differ.
TEST_F(RefreshTest, PagesUsedByNoNoteAreCountedApartAndTold) {
    TestPak pak;
    pak.addNote(0, {5, 6}, "GOLF");
    pak.link({{20, 21}, {21, 22}, {22, 0x01}});
    pak.page(2)[2 * 30 + 1] = 0x01; // page 2 alone: the copy differs
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(pak.image()));
    refresh->Refresh();
    EXPECT_EQ(lines().back(), " Total used pages=2, Empty pages=118 Pages used by no note=3 The "
                              "inode table and its copy differ");
    EXPECT_EQ(user.statuses.back(), status::kSpaceLost);
    EXPECT_EQ(str::statusText(status::kSpaceLost), "Space is used by no game save");
}

TEST_F(RefreshTest, PakAnEmulatorFormattedIsListedAsSound) {
    // FF FF 01 at bytes 56..58 of every copy of the ID block, with both checksums right.
    TestPak pak;
    pak.addNote(0, {5}, "GOLF");
    for (int at : TestPak::kIdCopies) {
        const Byte tail[8] = {0xFF, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0xFE, 0xF3};
        std::copy(std::begin(tail), std::end(tail), pak.page(0).begin() + at + 24);
    }
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(pak.image()));
    refresh->Refresh();
    EXPECT_EQ(lines().at(1), "  GOLF Game 1, 1 page(s) used");
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardReady});
}

TEST_F(RefreshTest, EmulatorFormattedSamplePakIsListedWithoutAQuestion) {
    const char* samples = std::getenv("OMBREL_SAMPLES");
    const auto path = std::filesystem::path(samples ? samples : "") / "n64-pak-5-notes.mpk";
    if (!samples || !std::filesystem::exists(path))
        GTEST_SKIP() << "sample pak not found";
    std::ifstream in(path, std::ios::binary);
    std::vector<Byte> image(std::istreambuf_iterator<char>(in), {});

    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(image));
    refresh->Refresh();
    EXPECT_TRUE(user.messages.empty());
    ASSERT_EQ(lines().size(), 7u);
    EXPECT_EQ(lines()[1], "  TWINE Game 1, 2 page(s) used");
    EXPECT_EQ(lines()[6], " Total used pages=10, Empty pages=113");
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardReady});
}

TEST_F(RefreshTest, PakWhosePrimaryIdBlockFailsIsStillAskedAbout) {
    TestPak pak = olderPak();
    pak.page(0)[32 + 3] ^= 0x10; // the words no longer add up to the first checksum
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(pak.image()));
    refresh->Refresh();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kNotRecognizedQuestion));
    EXPECT_EQ(lines(), std::vector<std::string>{"Memory Card"});
    EXPECT_FALSE(refresh->CardFormatted());
}

TEST_F(RefreshTest, CrossLinkedPakListsBothNotesWholeAndIsReportedDamaged) {
    TestPak pak;
    pak.addNote(0, {5, 9, 10}, "ONE");
    pak.addNote(1, {9, 10}, "TWO");
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(pak.image()));
    refresh->Refresh();
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Memory Card",
                           "  ONE Game 1, 3 page(s) used",
                           "  TWO Game 2, 2 page(s) used",
                           " Total used pages=5, Empty pages=118",
                       }));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(user.statuses, std::vector<int>{status::kPakDamaged});
    EXPECT_FALSE(str::statusText(status::kPakDamaged).empty());
    EXPECT_EQ(device().counters().statusQueries, 5); // one per listed page
}

TEST_F(RefreshTest, NotesSharingAWholePakAskForNoMoreStatusesThanThePakHasPages) {
    TestPak pak;
    std::vector<int> everyPage;
    for (int p = 5; p <= 127; ++p)
        everyPage.push_back(p);
    pak.addNote(0, everyPage, "ONE");
    pak.addNote(1, everyPage, "TWO");
    start(vreader::ReaderKind::N64);
    EXPECT_TRUE(device().insert(pak.image()));
    refresh->Refresh();
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Memory Card",
                           "  ONE Game 1, 123 page(s) used",
                           "  TWO Game 2, 123 page(s) used",
                           " Total used pages=246, Empty pages=0",
                       }));
    EXPECT_EQ(device().counters().statusQueries, 123);
}

} // namespace
} // namespace ombrel::test
