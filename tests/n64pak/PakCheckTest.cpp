/*
 * Checks how the ID area of a pak is judged, repaired and read. A table of small edits to a fresh
 * pak drives both the classifier, which is handed the pages, and CheckPak, which reads them
 * through a frame source; the two must agree. The repair test starts from a damaged pak and
 * expects a sound one. The last test counts page reads and makes them fail.
 */
#include "card/PakCheck.h"
#include "PakFixture.h"
#include "card/PakIdArea.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// Writes bytes 24..31 of the ID block at `at`: the three bytes 24..26 and the two checksums.
void idTail(TestPak& p, int at, std::initializer_list<Byte> bytes) {
    // Computes no checksum: the caller passes bytes 27..31 too, either matching the first three or
    // wrong on purpose.
    std::copy(bytes.begin(), bytes.end(), p.page(0).begin() + at + 24);
}
void zeroCopies(TestPak& p) {
    // The primary block at 32 is left out, so the pak still has one good block to judge by.
    for (int at : {96, 128, 192})
        std::fill_n(p.page(0).begin() + at, 32, Byte(0));
}

struct IdAreaCase {
    const char* what;
    std::function<void(TestPak&)> change;
    PakIdAreaState state;
};

// Needs all three pages, because the verdict rests on the ID block and on the checksum of either
// inode page.
PakIdAreaState classify(TestPak& pak) {
    return classifyPakIdArea(pak.page(0), pak.page(1), pak.page(2));
}

TEST(PakIdArea, ClassifiesByThePrimaryBlockAndEitherInodePage) {
    using enum PakIdAreaState;
    const IdAreaCase cases[] = {
        {"fresh pak", [](TestPak&) {}, Sound},
        {"copy at 192 differs in one byte", [](TestPak& p) { p.page(0)[192 + 5] ^= 1; }, Damaged},
        {"copies zeroed", zeroCopies, Damaged},
        {"older second checksum FEFD, copies alike",
         [](TestPak& p) {
             // The word sum is still 0x0101, but the second checksum is 0xFFFE - 0x0101 = 0xFEFD
             // instead of 0xFEF1. That alone does not make the pak damaged as long as the copies
             // match.
             for (int at : TestPak::kIdCopies)
                 idTail(p, at, {0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0xFE, 0xFD});
         },
         Sound},
        {"older second checksum FEFD, copies zeroed",
         [](TestPak& p) {
             idTail(p, 32, {0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0xFE, 0xFD});
             zeroCopies(p);
         },
         Damaged},
        {"bytes 56..58 FF FF 01 (an emulator's format) with both checksums kept right",
         [](TestPak& p) {
             // The words FFFF and 0100 add up to 0x100FF, kept as 0x00FF in 16 bits, and 0xFFF2 -
             // 0x00FF = 0xFEF3.
             for (int at : TestPak::kIdCopies)
                 idTail(p, at, {0xFF, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0xFE, 0xF3});
         },
         Sound},
        {"bytes 56..58 FF FF 01, copy at 96 differs",
         [](TestPak& p) {
             for (int at : TestPak::kIdCopies)
                 idTail(p, at, {0xFF, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0xFE, 0xF3});
             p.page(0)[96 + 3] ^= 1;
         },
         Damaged},
        {"bytes 56..58 FF 00 01 with both checksums kept right",
         [](TestPak& p) {
             // FF00 + 0100 wraps to 0, and 0xFFF2 - 0 = 0xFFF2. Both checksums hold and the copies
             // agree, so the verdict comes from the three bytes themselves.
             for (int at : TestPak::kIdCopies)
                 idTail(p, at, {0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xF2});
         },
         Damaged},
        {"bytes 56..58 FF FF 01, checksums not updated",
         [](TestPak& p) {
             // The stored sum stays 0x0101 while the words now add up to 0x00FF, so the first
             // checksum fails in the primary block.
             for (int at : TestPak::kIdCopies)
                 p.page(0)[at + 24] = p.page(0)[at + 25] = 0xFF;
         },
         Unformatted},
        {"first checksum wrong in the primary block only",
         [](TestPak& p) { p.page(0)[32 + 29] ^= 1; }, Unformatted},
        {"second checksum by neither rule",
         [](TestPak& p) {
             // Makes the second checksum 0xFEF0, which is neither 0xFEF1 nor the older 0xFEFD.
             for (int at : TestPak::kIdCopies)
                 p.page(0)[at + 31] = 0xF0;
         },
         Unformatted},
        {"primary block zeroed, copies right",
         [](TestPak& p) { std::fill_n(p.page(0).begin() + 32, 32, Byte(0)); }, Unformatted},
        {"blank pak: every byte zero",
         [](TestPak& p) { std::fill(p.image().begin(), p.image().end(), Byte(0)); }, Unformatted},
        {"page 1 checksum wrong, page 2 right", [](TestPak& p) { p.page(1)[1] ^= 1; }, Sound},
        {"page 2 checksum wrong, page 1 right", [](TestPak& p) { p.page(2)[1] ^= 1; }, Sound},
        {"both inode checksums wrong",
         [](TestPak& p) {
             // Byte 1 is the stored sum, so flipping a bit in it breaks the checksum without
             // touching a link.
             p.page(1)[1] ^= 1;
             p.page(2)[1] ^= 1;
         },
         Unformatted},
        {"bytes 0..9 of page 1 are outside its checksum", [](TestPak& p) { p.page(1)[9] = 7; },
         Sound},
    };
    for (const auto& c : cases) {
        // A new pak for each case keeps one edit from leaking into the next.
        TestPak pak;
        c.change(pak);
        EXPECT_EQ(classify(pak), c.state) << c.what;
        MemoryFrameSource source(pak.image(), 256);
        std::optional<PakIdAreaCheck> check = CheckPak(source);
        // An empty result means a failed read, not a bad pak; the check must have a value before
        // it is dereferenced below.
        ASSERT_TRUE(check) << c.what;
        EXPECT_EQ(check->state(), c.state) << c.what;
    }
    TestPak pak;
    // 200 bytes cut into the last copy, which spans 192..223.
    EXPECT_EQ(classifyPakIdArea(pak.page(0).first(200), pak.page(1), pak.page(2)),
              PakIdAreaState::Unformatted)
        << "a short page 0";
}

TEST(PakIdArea, RepairWritesTheNewSecondChecksumAndTheCopies) {
    TestPak pak;
    idTail(pak, 32, {0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0xFE, 0xFD});
    zeroCopies(pak);
    // Byte 0 lies before the primary block, and byte 64 between it and the copy at 96.
    pak.page(0)[0] = 0x5A; // outside the blocks: left alone
    pak.page(0)[64] = 0x5B;
    // Taken before the repair, so the expected block differs from the old primary in byte 31
    // alone: FD becomes F1.
    std::vector<Byte> primary(pak.page(0).begin() + 32, pak.page(0).begin() + 64);
    primary[31] = 0xF1;

    repairPakIdArea(pak.page(0));

    for (int at : TestPak::kIdCopies)
        EXPECT_TRUE(std::equal(primary.begin(), primary.end(), pak.page(0).begin() + at)) << at;
    EXPECT_EQ(pak.page(0)[0], 0x5A);
    EXPECT_EQ(pak.page(0)[64], 0x5B);
    EXPECT_EQ(classify(pak), PakIdAreaState::Sound);
}

TEST(CheckPak, ReadsPageZeroTwiceThenBothInodePagesAndStopsAtAFailedRead) {
    TestPak pak;
    FlakyPak source(pak.image());
    ASSERT_TRUE(CheckPak(source));
    // Page 0 twice and pages 1 and 2 once make four reads.
    EXPECT_EQ(source.reads, 4);
    for (unsigned failing : {0u, 1u, 2u}) {
        FlakyPak flaky(pak.image());
        // A failing read also fills the buffer with zeros, so CheckPak has to go by the returned
        // false and not by the contents.
        flaky.failReads = {failing};
        EXPECT_FALSE(CheckPak(flaky)) << "page " << failing;
    }
}

} // namespace
} // namespace ombrel::test
