/*
 * Places Shift-JIS titles in otherwise empty title frames and checks the text and the valid flag
 * that DecodeTitle makes of them. The helper decode() builds the frame, so a case lists just the
 * title bytes. The cases cover the characters that are converted, skipped or end the text, the cut
 * at a blank for the two panels, the frames that read as NULL, and the last byte that is read.
 */
#include "card/TitleDecoder.h"
#include "PsCardFixture.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::ps;
using test::sjis;

namespace {

std::vector<Byte> cat(std::vector<Byte> a, const std::vector<Byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The defaults describe an ordinary title frame: it begins with 'S', is decoded as block 1 and is
// cut for the card panel.
DecodedTitle decode(const std::vector<Byte>& title, TitleCut cut = TitleCut::CardPanel,
                    Byte first = 'S', int block = 1) {
    std::array<Byte, kIdentitySize> frame{};
    frame[0] = first;
    // The title starts at byte 4, and bytes 1 to 3 stay zero. The minimum keeps a long title from
    // running past the end of the frame.
    std::copy_n(title.begin(), std::min(title.size(), frame.size() - 4), frame.begin() + 4);
    return DecodeTitle(frame, block, cut);
}

} // namespace

TEST(TitleDecoder, ConvertsTheUnderstoodFullWidthCharacters) {
    struct Case {
        const char* name;
        std::vector<Byte> title;
        std::string text;
        bool valid;
    };
    // An empty text can still be valid: kanji alone give "" and true. A single byte after a
    // converted pair is what makes the last case invalid.
    const Case cases[] = {
        {"letters, blank, digits", sjis("ABC 12"), "ABC 12", true},
        {"lower case", sjis("xyz"), "xyz", true},
        {"punctuation",
         {0x81, 0x44, 0x81, 0x46, 0x81, 0x5E, 0x81, 0x66, 0x81, 0x7C, 0x81, 0x93},
         ".:/'-%",
         true},
        {"unknown symbols and 0x82 codes are skipped",
         {0x82, 0x60, 0x81, 0x9A, 0x82, 0x9B, 0x81, 0x6D, 0x82, 0x61},
         "AB",
         true},
        {"only kanji", cat(test::kKanji, test::kKanji), "", true},
        {"plain ASCII", {'H', 'E', 'L', 'L', 'O'}, "", true},
        {"a zero trail byte ends the text", {0x82, 0x60, 0x82, 0x00, 0x82, 0x61}, "A", true},
        {"single byte after a double-byte one stops",
         {0x82, 0x60, 'A', 'B'},
         "[Title not in English]",
         false},
    };
    for (const Case& c : cases) {
        DecodedTitle t = decode(c.title);
        EXPECT_EQ(t.text, c.text) << c.name;
        EXPECT_EQ(t.valid, c.valid) << c.name;
    }
}

TEST(TitleDecoder, StopsAtAnUnknownPairAndCutsAtTheLastBlank) {
    struct Case {
        const char* name;
        std::vector<Byte> title;
        std::string card;
        std::string file;
    };
    // Blanks are counted from 0, and the last one before the kanji decides: "SUPER GAME 2" is cut
    // at 10, not at 5. The card panel accepts a cut at 9 but not at 8, the file panel one at 2 but
    // not at 1. A shorter remainder gives the fixed text.
    const Case cases[] = {
        {"no blank", cat(sjis("ABC"), test::kKanji), "[Title not in English]",
         "[Title not in English]"},
        {"blank at 10", cat(sjis("SUPER GAME 2"), test::kKanji), "SUPER GAME", "SUPER GAME"},
        {"blank at 2", cat(sjis("AB CD"), test::kKanji), "[Title not in English]", "AB"},
        {"blank at 1", cat(sjis("A BC"), test::kKanji), "[Title not in English]",
         "[Title not in English]"},
        {"blank at 9", cat(sjis("ABCDEFGHI JK"), test::kKanji), "ABCDEFGHI", "ABCDEFGHI"},
        {"blank at 8", cat(sjis("ABCDEFGH IJ"), test::kKanji), "[Title not in English]",
         "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.title, TitleCut::CardPanel).text, c.card) << c.name;
        EXPECT_EQ(decode(c.title, TitleCut::FilePanel).text, c.file) << c.name;
        EXPECT_FALSE(decode(c.title).valid) << c.name;
    }
}

TEST(TitleDecoder, FreeMarkedTitleFrameReadsGameNullWithTheBlockNumber) {
    for (Byte first : {Byte(0xFF), Byte(0xA0), Byte(0xE5)})
        EXPECT_EQ(decode(sjis("ABC"), TitleCut::CardPanel, first, 7).text, "Game  7, NULL");
    // With 0x80 in the first byte the same title is decoded normally, so the high bit alone does
    // not mark a frame as free.
    EXPECT_EQ(decode(sjis("ABC"), TitleCut::CardPanel, 0x80, 7).text, "ABC");
}

TEST(TitleDecoder, NeverLooksBeyondByte92) {
    // 44 pairs fill bytes 4..91; the lead byte at 92 has its trail at 93, which is not read.
    std::vector<Byte> title;
    for (int i = 0; i < 44; ++i)
        title.insert(title.end(), {0x82, 0x60});
    // This pair lands on bytes 92 and 93. Were it read, a 'B' would follow the 44 letters.
    title.insert(title.end(), {0x82, 0x61, 0x88, 0x9F});
    DecodedTitle t = decode(title);
    EXPECT_EQ(t.text, std::string(44, 'A'));
    EXPECT_TRUE(t.valid);
}
