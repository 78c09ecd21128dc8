// The demo card and pak are well-formed by the layouts the program reads.
#include "WireCommands.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ombrel::vreader::test {
namespace {

// The full-width capitals, digits, blank, ':' and '-' that the demo titles use.
std::string decodeFullWidth(const Byte* title, std::size_t size) {
    // Works through two-byte pairs up to a zero lead byte or the end of the field. For example
    // 0x82 0x66 gives 'A' + 6, which is 'G'. A pair outside the known ranges turns the whole title
    // into "?", so the comparison with the expected title fails.
    std::string text;
    for (std::size_t i = 0; i + 1 < size && title[i]; i += 2) {
        const Byte lead = title[i], trail = title[i + 1];
        if (lead == 0x82 && trail >= 0x60 && trail <= 0x79)
            text += char('A' + trail - 0x60);
        else if (lead == 0x82 && trail >= 0x4F && trail <= 0x58)
            text += char('0' + trail - 0x4F);
        else if (lead == 0x81 && trail == 0x40)
            text += ' ';
        else if (lead == 0x81 && trail == 0x46)
            text += ':';
        else if (lead == 0x81 && trail == 0x7C)
            text += '-';
        else
            return "?";
    }
    return text;
}

// One page of a PlayStation card: formatted, its saves chained from their first blocks with every
// block reached once or free, a save of several blocks with an animated icon; its titles in order.
void expectFormattedPage(const Byte* page, const std::vector<std::string>& expectedTitles) {
    // Frames are counted from the start of the page, not of the card, so the same checks serve
    // every page of a larger card.
    const auto frame = [&](std::size_t f) { return page + f * ps::kFrameSize; };
    EXPECT_EQ(frame(0)[0], ps::kMagic0);
    EXPECT_EQ(frame(0)[1], ps::kMagic1);
    // A frame's bytes, its checksum included, must cancel out to 0 under XOR.
    for (std::size_t f = 0; f < 16; ++f)
        EXPECT_EQ(xorBytes(ConstBytes(frame(f), ps::kFrameSize)), 0) << "directory frame " << f;

    // Blocks accounted for so far, either as free or as part of a chain. A block that no chain
    // reaches is never added, which the size check at the end brings out.
    std::set<int> seen;
    std::vector<std::string> titles;
    for (int b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
        const Byte state = frame(std::size_t(b))[ps::kDirStateOffset];
        if (ps::isFreeState(state)) {
            EXPECT_EQ(state, ps::kNeverUsedBlock);
            EXPECT_EQ(frame(std::size_t(b))[ps::kDirLinkOffset], ps::kNoLink);
            seen.insert(b);
            continue;
        }
        // Later blocks of a save are skipped here because they are visited through the chain of
        // their first block; one without such a chain stays out of the set.
        if (state != ps::kFirstBlock)
            continue;
        const Byte* title = frame(ps::frameOfBlock(b));
        titles.push_back(
            decodeFullWidth(title + ps::kTitleOffset, ps::kTitleLastOffset - ps::kTitleOffset));
        std::vector<Byte> states;
        // Follows the chain from its first block. The guard ends the walk after 15 steps, as many
        // as there are blocks, and a loop or a block shared by two saves fails sooner, when the
        // insert finds it already present.
        for (int at = b, guard = 0; guard < 15; ++guard) {
            ASSERT_TRUE(seen.insert(at).second) << "block " << at << " in two chains";
            states.push_back(frame(std::size_t(at))[ps::kDirStateOffset]);
            const Byte link = frame(std::size_t(at))[ps::kDirLinkOffset];
            if (link == ps::kNoLink)
                break;
            // Links count blocks from 0 while the directory frames count from 1, so link 1 leads
            // to block 2.
            at = link + 1;
        }
        // A save of three blocks must show the states 0x51, 0x52, 0x53. With two blocks there is
        // no middle one, and the loop below has nothing to check.
        if (states.size() > 1) {
            EXPECT_EQ(states.front(), 0x51);
            EXPECT_EQ(states.back(), 0x53);
            for (std::size_t i = 1; i + 1 < states.size(); ++i)
                EXPECT_EQ(states[i], 0x52);
            EXPECT_EQ(title[ps::kIconFlagOffset], ps::kAnimatedIcon);
            const auto icon = [&](std::size_t i) {
                const Byte* p = frame(ps::frameOfBlock(b) + ps::kFirstIconFrame + i);
                return std::vector<Byte>(p, p + ps::kFrameSize);
            };
            EXPECT_NE(icon(0), icon(1));
            EXPECT_NE(icon(1), icon(2));
        } else {
            EXPECT_EQ(title[ps::kIconFlagOffset], 0x11);
        }
    }
    // Together with the duplicate check in the walk, 15 entries mean that each block was met
    // exactly once.
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(titles, expectedTitles);
}

TEST(DemoMedia, PlayStationCardIsFormattedWithChainedSaves) {
    const std::vector<Byte> card = demoPlayStationCard();
    ASSERT_EQ(card.size(), ps::kCardSize);
    expectFormattedPage(card.data(), {"GARDEN DIARY: DAY 12", "STAR RACE - LAP 3", "PUZZLE BOX 2"});
}

TEST(DemoMedia, TheDemoCardHasThreePagesEachWithSavesOfItsOwn) {
    const std::vector<std::vector<std::string>> titles = {
        {"GARDEN DIARY: DAY 12", "STAR RACE - LAP 3", "PUZZLE BOX 2"},
        {"MOON BASE - PAGE 2", "RIVER FISHING - PAGE 2"},
        {"PUZZLE BOX 9 - PAGE 3", "TOWER CLIMB - PAGE 3"},
        {"NOTEBOOK - PAGE 4"}};
    const std::vector<Byte> card = demoMultiPageCard();
    ASSERT_EQ(card.size(), 3 * ps::kCardSize);
    const std::vector<Byte> four = demoMultiPageCard(4);
    ASSERT_EQ(four.size(), 4 * ps::kCardSize);
    // Asking for a fourth page must leave the first three as they are in the default card.
    EXPECT_TRUE(std::equal(card.begin(), card.end(), four.begin()));
    for (std::size_t page = 0; page < titles.size(); ++page) {
        // Adds the page index to failure messages, since the helper's own lines are the same for
        // every page.
        SCOPED_TRACE(page);
        expectFormattedPage(four.data() + page * ps::kCardSize, titles[page]);
    }
    EXPECT_TRUE(std::equal(card.begin(), card.begin() + std::ptrdiff_t(ps::kCardSize),
                           demoPlayStationCard().begin()));
}

TEST(DemoMedia, N64PakIsFormattedWithNotes) {
    using namespace n64;
    const std::vector<Byte> pak = demoN64Pak();
    ASSERT_EQ(pak.size(), kPakSize);
    // Every ID copy is compared with the first one, so the checks made on that copy below hold for
    // the others too.
    const Byte* id = pak.data() + kIdBlockOffsets[0];
    for (std::size_t at : kIdBlockOffsets)
        EXPECT_TRUE(std::equal(id, id + kIdBlockSize, pak.data() + at)) << "ID copy at " << at;
    EXPECT_TRUE(std::equal(kIdFormatBytes, kIdFormatBytes + 3, id + kIdFormatOffset));
    // The sum is kept to 16 bits and wraps on overflow. The second checksum is the complement
    // constant minus this sum, cut to 16 bits in the same way.
    std::uint16_t sum = 0;
    for (std::size_t w = 0; w < kIdChecksumWords; ++w)
        sum = std::uint16_t(sum + readBe16(id + 2 * w));
    EXPECT_EQ(readBe16(id + kIdChecksumOffset), sum);
    EXPECT_EQ(readBe16(id + kIdChecksum2Offset), std::uint16_t(kIdChecksumComplement - sum));

    const Byte* inodes = pak.data() + kInodePage * kPageSize;
    EXPECT_TRUE(std::equal(inodes, inodes + kPageSize, pak.data() + kInodeCopyPage * kPageSize));
    unsigned inodeSum = 0;
    // Summing starts after the bytes that precede the first data entry, and only the low byte
    // counts: a sum of 0x1F3 is stored as 0xF3.
    for (std::size_t i = kInodeFirstDataByte; i < kPageSize; ++i)
        inodeSum += inodes[i];
    EXPECT_EQ(inodes[kInodeChecksumOffset], lowByte(inodeSum));

    const Byte* notes = pak.data() + kNotePage0 * kPageSize;
    std::vector<int> pagesPerNote;
    std::vector<std::string> names;
    for (int k = 0; k < kMaxNotes; ++k) {
        const Byte* entry = notes + std::size_t(k) * kNoteEntrySize;
        // A start page of 0 marks an unused note entry.
        if (entry[kNoteStartPageOffset] == 0)
            continue;
        int pages = 0;
        // Each page has a two-byte inode entry, and its second byte names the next page or marks
        // the last. The page limit ends the walk if the links form a loop, and a link below the
        // data area fails the assertion.
        for (int p = entry[kNoteStartPageOffset]; pages < kDataPageCount; p = inodes[2 * p + 1]) {
            ASSERT_GE(p, kFirstDataPage);
            ++pages;
            if (inodes[2 * p + 1] == kInodeLastPage)
                break;
        }
        pagesPerNote.push_back(pages);
        std::string name;
        for (std::size_t i = kNoteNameOffset; i < kNoteNameOffset + kNoteNameSize && entry[i];
             ++i) {
            const Byte c = entry[i];
            ASSERT_TRUE(c >= kNameCharFirst && c <= kNameCharLast);
            // 0x0F is a blank, 0x10 to 0x19 are digits and letters start at 0x1A, so 0x20 becomes
            // 'A' + 6, which is 'G'. The range check above keeps other codes out of this mapping.
            name += c == 0x0F ? ' ' : c <= 0x19 ? char('0' + c - 0x10) : char('A' + c - 0x1A);
        }
        names.push_back(name);
    }
    EXPECT_EQ(pagesPerNote, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(names, (std::vector<std::string>{"GARDEN DIARY", "STAR RACE 3", "PUZZLE BOX"}));
    int freePages = 0;
    for (int p = kFirstDataPage; p <= kLastDataPage; ++p)
        freePages += inodes[2 * p] == 0 && inodes[2 * p + 1] == kInodeFreePage;
    // The three notes hold 2 + 3 + 1 = 6 pages, so every other data page must be marked free in
    // both bytes of its entry.
    EXPECT_EQ(freePages, kDataPageCount - 6);
}

} // namespace
} // namespace ombrel::vreader::test
