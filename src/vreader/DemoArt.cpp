/*
 * Makes the titles and pictures of the demo saves: plain characters become two-byte codes, and
 * pictures drawn in hexadecimal digits become packed 4-bit icon frames. Still icons come from
 * constant tables, while the ball is painted over a background when asked for. Both fill a grid of
 * digits that goes through encode, so the card's pixel order and colour bits are dealt with in one
 * place.
 */
#include "vreader/DemoArt.h"

namespace ombrel::vreader::demo {

namespace {

// Full-width Shift-JIS codes.
constexpr Byte kFullWidthLead = 0x82;
// Letters and digits have consecutive codes, so an offset from the first is enough: 'C' is 0x60 +
// 2 = 0x62 and '7' is 0x4F + 7 = 0x56.
constexpr Byte kFullWidthCapitalA = 0x60;
constexpr Byte kFullWidthDigit0 = 0x4F;
constexpr Byte kSymbolLead = 0x81;
constexpr Byte kSymbolBlank = 0x40;
constexpr Byte kSymbolColon = 0x46;
constexpr Byte kSymbolHyphen = 0x7C;

// Display colours of the icon palette as the program shows them.
constexpr char kSky = 'E';
constexpr char kGround = '8';
constexpr char kBall = '9';
constexpr char kShine = 'F';

// Run at compile time on the tables below. iconFrame reads 16 characters from each row and
// hexValue takes any character as a digit, so neither would notice a short row or a lower-case
// letter.
constexpr bool isArt(const IconArt& art) {
    for (std::string_view row : art) {
        if (row.size() != kIconSide)
            return false;
        for (char c : row)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                return false;
    }
    return true;
}

constexpr IconArt kFlower = {
    "0000000000000000", "000000DDDD000000", "0000DDDDDDDD0000", "000DDDDBBDDDD000",
    "000DDDBBBBDDD000", "000DDDBBBBDDD000", "000DDDDBBDDDD000", "0000DDDDDDDD0000",
    "000000DDDD000000", "0000000AA0000000", "0022000AA0000000", "0222200AA0022000",
    "0022220AA0222200", "0000022AA2222000", "0000000AA0000000", "0000000000000000",
};

constexpr IconArt kPuzzleBox = {
    "0000000000000000", "0CCCCCCCCCCCCCC0", "0C444444444444C0", "0C4444BBBB4444C0",
    "0C444BB44BB444C0", "0C44444444BB44C0", "0C4444444BB444C0", "0C444444BB4444C0",
    "0C444444BB4444C0", "0C444444444444C0", "0C444444BB4444C0", "0C444444BB4444C0",
    "0C444444444444C0", "0CCCCCCCCCCCCCC0", "0777777777777770", "0000000000000000",
};

static_assert(isArt(kFlower) && isArt(kPuzzleBox));

// A blank lets the background show through, which rounds the corners.
constexpr std::string_view kBall6[6] = {
    " 9999 ", "9F9999", "999999", "999999", "999999", " 9999 ",
};
constexpr int kBallLeft = 5;
// In the lowest position the ball covers rows 8 to 13 and rests on the ground, rows 14 and 15. A
// larger top would paint over the ground.
constexpr int kBallTops[3] = {1, 4, 8};
constexpr std::size_t kGroundRows = 2;

Byte hexValue(char c) {
    return Byte(c <= '9' ? c - '0' : c - 'A' + 10);
}

Byte cardNibble(char colour) {
    // Reversing the whole byte leaves the four colour bits mirrored in the high nibble, and the
    // shift brings them down: 'E' is 00001110, becomes 01110000 and ends as 7.
    return Byte(reverseBits(hexValue(colour)) >> 4);
}

std::array<Byte, kIconFrameSize>
encode(const std::array<std::array<char, kIconSide>, kIconSide>& px) {
    std::array<Byte, kIconFrameSize> frame{};
    // Each step packs two neighbouring pixels, which needs an even side. The pixels at x = 2 and 3
    // of row 1 go into byte (16 + 2) / 2 = 9.
    for (std::size_t y = 0; y < kIconSide; ++y)
        for (std::size_t x = 0; x < kIconSide; x += 2)
            frame[(y * kIconSide + x) / 2] =
                Byte(cardNibble(px[y][x]) | (cardNibble(px[y][x + 1]) << 4));
    return frame;
}

} // namespace

std::vector<Byte> fullWidthTitle(std::string_view text) {
    std::vector<Byte> out;
    // Each character adds two bytes, so the result is twice as long as the text: "A-1" gives 82
    // 60, 81 7C, 82 50 in hexadecimal.
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            out.insert(out.end(), {kFullWidthLead, Byte(kFullWidthCapitalA + (c - 'A'))});
        else if (c >= '0' && c <= '9')
            out.insert(out.end(), {kFullWidthLead, Byte(kFullWidthDigit0 + (c - '0'))});
        else if (c == ':')
            out.insert(out.end(), {kSymbolLead, kSymbolColon});
        else if (c == '-')
            out.insert(out.end(), {kSymbolLead, kSymbolHyphen});
        else
            out.insert(out.end(), {kSymbolLead, kSymbolBlank});
    }
    return out;
}

std::array<Byte, kIconFrameSize> iconFrame(const IconArt& art) {
    std::array<std::array<char, kIconSide>, kIconSide> px{};
    for (std::size_t y = 0; y < kIconSide; ++y)
        for (std::size_t x = 0; x < kIconSide; ++x)
            px[y][x] = art[y][x];
    return encode(px);
}

const IconArt& flowerIcon() {
    return kFlower;
}
const IconArt& puzzleBoxIcon() {
    return kPuzzleBox;
}

std::array<Byte, kIconFrameSize> bouncingBallFrame(int frame) {
    std::array<std::array<char, kIconSide>, kIconSide> px{};
    for (std::size_t y = 0; y < kIconSide; ++y)
        px[y].fill(y >= kIconSide - kGroundRows ? kGround : kSky);
    // Frame numbers repeat after three, so 3 looks like 0. A negative number would index outside
    // the table.
    const int top = kBallTops[frame % 3];
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (kBall6[r][std::size_t(c)] != ' ')
                px[std::size_t(top + r)][std::size_t(kBallLeft + c)] =
                    kBall6[r][std::size_t(c)] == 'F' ? kShine : kBall;
    return encode(px);
}

} // namespace ombrel::vreader::demo
