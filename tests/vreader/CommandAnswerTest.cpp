// What the reader answers to each command, and how writes are checked.
#include "WireCommands.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "reader/VerifyChallenge.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::vreader::test {
namespace {

// The command sent and the expected check byte are both made from these bytes, so they cannot
// drift apart.
const std::vector<Byte> kChallenge = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Every full answer checked here starts with these four bytes; for a status, a refusal or a
// finished write they are the whole answer.
std::vector<Byte> header(Byte code) {
    return {'I', 'A', 'I', code};
}

// The XOR over the data also takes in both bytes of the frame number, so the right data under the
// wrong number is noticed. Frame 0x0123 contributes 0x01 ^ 0x23 = 0x22.
Byte readChecksum(unsigned frame, ConstBytes data) {
    return xorBytes(data, Byte(lowByte(frame) ^ highByte(frame)));
}

TEST(CommandAnswer, HandshakeNamesTheKindAndFirmware) {
    struct Case {
        ReaderKind kind;
        Byte firmware;
        std::vector<Byte> identity;
    };
    for (const Case& c : {Case{ReaderKind::PlayStation, 0x44, {'P', 'S', 'X'}},
                          Case{ReaderKind::N64, 0x43, {'N', '6', '4'}}}) {
        VirtualReader reader(c.kind, c.firmware);
        // Nine bytes in all: the header, one check byte computed from the challenge, three
        // identity letters and the firmware byte.
        std::vector<Byte> expected = header('@');
        expected.push_back(VerifyChallenge(kChallenge));
        expected = concat(expected, c.identity);
        expected.push_back(c.firmware);
        EXPECT_EQ(answerTo(reader, handshakeCommand(kChallenge)), expected);
    }
}

// 0x22 answers for an empty reader and 0x23 for one with a card. An override replaces either until
// it is cleared, and then the card decides again.
TEST(CommandAnswer, StatusFollowsTheCardOrTheOverride) {
    VirtualReader reader;
    EXPECT_EQ(answerTo(reader, statusCommand()), header(0x22));
    ASSERT_TRUE(reader.insert(demoPlayStationCard()));
    EXPECT_EQ(answerTo(reader, statusCommand()), header(0x23));
    reader.setStatusOverride(Byte(0x20));
    EXPECT_EQ(answerTo(reader, statusCommand()), header(0x20));
    reader.setStatusOverride(std::nullopt);
    EXPECT_EQ(answerTo(reader, statusCommand()), header(0x23));
    // The query answered by the override counts too.
    EXPECT_EQ(reader.counters().statusQueries, 4);
}

TEST(CommandAnswer, ReadFrameCarriesDataAndChecksum) {
    struct Case {
        ReaderKind kind;
        std::vector<Byte> image;
        unsigned frame;
        std::size_t frameSize;
    };
    // Frame 0x0123 has two bytes that are not zero, so both halves of the number matter to the
    // checksum. Its data starts at 291 * 128 = 37248; N64 page 7 starts at 7 * 256 = 1792.
    for (const Case& c : {Case{ReaderKind::PlayStation, demoPlayStationCard(), 0x0123, 128},
                          Case{ReaderKind::N64, demoN64Pak(), 7, 256}}) {
        VirtualReader reader(c.kind);
        ASSERT_TRUE(reader.insert(c.image));
        const std::vector<Byte> a = answerTo(reader, readCommand(c.frame));
        // 4 + 128 + 1 = 133 bytes for PlayStation and 4 + 256 + 1 = 261 for N64.
        ASSERT_EQ(a.size(), 4 + c.frameSize + 1);
        EXPECT_EQ(std::vector<Byte>(a.begin(), a.begin() + 4), header('A'));
        const std::vector<Byte> data(a.begin() + 4, a.end() - 1);
        EXPECT_TRUE(
            std::equal(data.begin(), data.end(), c.image.begin() + long(c.frame * c.frameSize)));
        EXPECT_EQ(a.back(), readChecksum(c.frame, data));
    }
}

TEST(CommandAnswer, ReadWithoutCardOrOffTheCard) {
    VirtualReader reader;
    // Frame 1 would be valid on a card, so the code here is due to the empty slot alone.
    EXPECT_EQ(answerTo(reader, readCommand(1)), header(0x22));
    ASSERT_TRUE(reader.insert(demoPlayStationCard()));
    // A card of 1024 frames ends at frame 1023, which makes 1024 the first number off the card.
    EXPECT_EQ(answerTo(reader, readCommand(1024)), header(0x24));
    EXPECT_EQ(answerTo(reader, readCommand(0xFFFF)), header(0x24));

    VirtualReader n64(ReaderKind::N64);
    ASSERT_TRUE(n64.insert(demoN64Pak()));
    // A pak has 128 pages, 0 to 127.
    EXPECT_EQ(answerTo(n64, readCommand(128)), header(0x24));
}

TEST(CommandAnswer, OnOffAndWakeCommands) {
    VirtualReader reader;
    const std::vector<Byte> a = answerTo(reader, command(0x07, {1}));
    ASSERT_EQ(a.size(), 4u);
    // Only the fixed start is compared; the value of the fourth byte is left open.
    EXPECT_EQ(std::vector<Byte>(a.begin(), a.begin() + 3), (std::vector<Byte>{'I', 'A', 'I'}));
    EXPECT_EQ(reader.counters().lastOnOffArgument, 1);
    // This command gets no answer, so the counter is the only sign that it arrived.
    EXPECT_TRUE(answerTo(reader, command(0x27)).empty());
    EXPECT_EQ(reader.counters().wakeCommands, 1);
}

TEST(CommandAnswer, PlayStationWriteIsCheckedBeforeItIsStored) {
    VirtualReader reader;
    ASSERT_TRUE(reader.insert(demoPlayStationCard()));
    const std::vector<Byte> data(128, 0x3C);
    const unsigned frame = 0x0123;

    // Each bad command differs from a good one in a single byte: here the checksum at its end,
    // below an address byte.
    std::vector<Byte> badChecksum = psWriteCommand(frame, data);
    badChecksum.back() ^= 0x01;
    std::vector<Byte> badAddress = psWriteCommand(frame, data);
    badAddress[6] = 0x01; // not the reversed high byte
    for (const auto& bad : {badChecksum, badAddress})
        EXPECT_TRUE(answerTo(reader, bad).empty());
    // A rejected write is met with silence, not an error code, and leaves the card as it was.
    EXPECT_EQ(reader.counters().rejectedWrites, 2);
    EXPECT_EQ(reader.image(), demoPlayStationCard());

    EXPECT_EQ(psWriteCommand(frame, data)[5], 0x23); // low byte after the high byte
    EXPECT_EQ(answerTo(reader, psWriteCommand(frame, data)), header(')'));
    const std::vector<Byte> image = reader.image();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + frame * 128));
    // A well-formed write off the card does get an answer, unlike a corrupted one.
    EXPECT_EQ(answerTo(reader, psWriteCommand(1024, data)), header(0x24));
}

TEST(CommandAnswer, N64WriteUsesThePageOfTheAddressPhase) {
    VirtualReader reader(ReaderKind::N64);
    ASSERT_TRUE(reader.insert(demoN64Pak()));
    const std::vector<Byte> data(256, 0x77);

    // The page comes from an earlier address command, and a write without one is rejected.
    EXPECT_TRUE(answerTo(reader, n64WriteCommand(20, data)).empty()) << "no address phase yet";
    EXPECT_EQ(answerTo(reader, n64AddressCommand(20)), header(0x27));
    // Page 20 is the one announced, so a checksum made for page 21 does not match.
    EXPECT_TRUE(answerTo(reader, n64WriteCommand(21, data)).empty()) << "checksum of another page";
    EXPECT_EQ(reader.counters().rejectedWrites, 2);
    // The rejected write did not use up the address phase: page 20 still holds without being sent
    // again.
    EXPECT_EQ(answerTo(reader, n64WriteCommand(20, data)), header(')'));
    const std::vector<Byte> image = reader.image();
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + 20 * 256));
    EXPECT_EQ(reader.counters().frameWrites, 1);
}

// Every byte of a page is the page's own number, so any frame read tells which page is current.
std::vector<Byte> threePageCard() {
    std::vector<Byte> card;
    for (Byte page = 0; page < 3; ++page)
        card = concat(card, std::vector<Byte>(ps::kCardSize, page));
    return card;
}

TEST(CommandAnswer, ChangePageMovesWithinTheCardsPages) {
    VirtualReader reader;
    ASSERT_TRUE(reader.insert(threePageCard()));
    ASSERT_EQ(reader.pageCount(), 3);
    // The steps build on each other, starting from page 0. In these modes 0x40 turns the direction
    // backward and 0x80 goes straight to the first or last page, whatever the count. Going back 5
    // from page 2 stops at 0.
    struct Step {
        Byte mode, count;
        int page;
    };
    // next, next, next (stops at the last), previous, fast backward, fast forward, back 5.
    for (const Step& s : {Step{0x01, 1, 1}, Step{0x00, 1, 2}, Step{0x00, 1, 2}, Step{0x40, 1, 1},
                          Step{0xC1, 0, 0}, Step{0x80, 0, 2}, Step{0x41, 5, 0}}) {
        // The answer is the same when the page cannot move, as in the third step.
        EXPECT_EQ(answerTo(reader, changePageCommand(s.mode, s.count)), header('#'));
        EXPECT_EQ(reader.currentPage(), s.page) << "mode " << int(s.mode);
        // Reads a frame too, since the page must change for the data and not only for
        // currentPage().
        EXPECT_EQ(answerTo(reader, readCommand(5))[4], Byte(s.page));
    }
    EXPECT_EQ(reader.counters().lastChangePageMode, 0x41);
    EXPECT_EQ(reader.counters().lastChangePageCount, 5);
}

TEST(CommandAnswer, ChangePageReportsBusyBeforeDone) {
    VirtualReader reader;
    ASSERT_TRUE(reader.insert(threePageCard()));
    Faults f;
    // Two busy answers come before the final one, making three chunks.
    f.changePageBusy = 2;
    f.busyDelay = std::chrono::milliseconds(30);
    reader.setFaults(f);
    const std::vector<OutputChunk> out = reader.receive(changePageCommand(0x00, 1));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].bytes, header('*'));
    EXPECT_EQ(out[1].bytes, header('*'));
    EXPECT_EQ(out[2].bytes, header('#'));
    EXPECT_EQ(out[1].delay, std::chrono::milliseconds(30));
    // Each delay counts from the chunk before it; measured from the command, this one would be 60
    // ms.
    EXPECT_EQ(out[2].delay, std::chrono::milliseconds(30));
    EXPECT_EQ(reader.currentPage(), 1);
}

TEST(CommandAnswer, LineRateDelaysTheAnswer) {
    VirtualReader reader;
    ASSERT_TRUE(reader.insert(demoPlayStationCard()));
    reader.setBaud(38400);
    const std::vector<OutputChunk> out = reader.receive(readCommand(3));
    ASSERT_EQ(out.size(), 1u);
    // Both directions count: 6 command bytes and 133 answer bytes, at 10 bits each with start and
    // stop bit. That is 1390 bits, or 36197 microseconds at 38400 baud after integer division.
    EXPECT_EQ(out[0].delay.count(), (6 + 133) * 10 * 1'000'000LL / 38400);
    // A rate of 0 turns the line delay off.
    reader.setBaud(0);
    EXPECT_EQ(reader.receive(readCommand(3))[0].delay.count(), 0);
}

} // namespace
} // namespace ombrel::vreader::test
