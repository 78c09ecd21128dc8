#include "card/PakCheck.h"
#include "PakFixture.h"
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

struct CheckCase {
    const char* what;
    std::function<void(TestPak&)> damage;
    bool usable;
};

TEST(CheckPak, JudgesTheIdAreaAndBothInodePages) {
    const CheckCase cases[] = {
        {"fresh pak", [](TestPak&) {}, true},
        {"copy at 192 differs in one byte", [](TestPak& p) { p.page(0)[192 + 5] ^= 1; }, false},
        {"copy at 96 differs in its checksum", [](TestPak& p) { p.page(0)[96 + 29] ^= 1; }, false},
        {"format bytes FF FF 01",
         [](TestPak& p) {
             for (std::size_t at : n64::kIdBlockOffsets)
                 p.page(0)[at + 24] = p.page(0)[at + 25] = 0xFF;
         },
         false},
        {"ID checksum wrong in every copy",
         [](TestPak& p) {
             for (std::size_t at : n64::kIdBlockOffsets)
                 p.page(0)[at + 29] ^= 1;
         },
         false},
        {"second ID checksum is not tested",
         [](TestPak& p) {
             for (std::size_t at : n64::kIdBlockOffsets)
                 p.page(0)[at + 31] = 0xFD;
         },
         true},
        {"page 1 checksum wrong", [](TestPak& p) { p.page(1)[1] ^= 1; }, false},
        {"page 2 checksum wrong, page 1 right", [](TestPak& p) { p.page(2)[1] ^= 1; }, false},
        {"bytes 0..9 of page 1 are outside its checksum", [](TestPak& p) { p.page(1)[9] = 7; },
         true},
    };
    for (const auto& c : cases) {
        TestPak pak;
        c.damage(pak);
        MemoryFrameSource source(pak.image(), n64::kPageSize);
        EXPECT_EQ(CheckPak(source), c.usable) << c.what;
    }
}

TEST(CheckPak, AnUnreadablePageMakesThePakUnusable) {
    for (unsigned failing : {0u, 1u, 2u}) {
        TestPak pak;
        FlakyPak source(pak.image());
        source.failReads = {failing};
        EXPECT_FALSE(CheckPak(source)) << "page " << failing;
    }
}

TEST(PakIdBlock, ChecksumsOfANewBlockAddUpToFFF2) {
    IdBlockBytes block{};
    block[24] = 0;
    block[25] = 1;
    block[26] = 1;
    setIdChecksums(block);
    EXPECT_EQ(readBe16(&block[28]), 0x0101);
    EXPECT_EQ(readBe16(&block[30]), 0xFEF1);

    for (std::size_t i = 0; i < 24; ++i)
        block[i] = Byte(0xA5 + 3 * i);
    setIdChecksums(block);
    EXPECT_EQ(std::uint16_t(readBe16(&block[28]) + readBe16(&block[30])), 0xFFF2);
}

} // namespace
} // namespace ombrel::test
