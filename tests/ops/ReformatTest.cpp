#include "ops/Reformat.h"
#include "WholeCardFixture.h"
#include "reader/Protocol.h"
#include "res/CardSafetyTexts.h"
#include <algorithm>

namespace ombrel::test {
namespace {

// Copies frame f out of a card image; size is 128 for PlayStation frames and 256 for N64 pages.
// The image must hold at least (f + 1) * size bytes.
std::vector<Byte> frame(const std::vector<Byte>& card, std::size_t f, std::size_t size = 128) {
    return {card.begin() + std::ptrdiff_t(f * size), card.begin() + std::ptrdiff_t((f + 1) * size)};
}

class ReformatTest : public WholeCardTest {
protected:
    ops::ReformatOutcome format() {
        auto c = context();
        return ops::RunReformat(c, 4242);
    }
};

TEST_F(ReformatTest, PlayStationBlockZeroByteForByte) {
    start();
    const std::vector<Byte> before = device().image();
    hooked.answerNext(Answer::Ok);
    EXPECT_EQ(format().result, ops::ReformatResult::Formatted);
    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kReformatQuestion)});
    const std::vector<Byte> card = device().image();

    // Byte 127 of a frame is the XOR of the 127 bytes before it: 0x4D ^ 0x43 gives 0x0E.
    std::vector<Byte> header(128, 0);
    header[0] = 0x4D;
    header[1] = 0x43;
    header[127] = 0x0E;
    EXPECT_EQ(frame(card, 0), header);
    // Frame 63 is the write-test frame and holds the same bytes as the header.
    EXPECT_EQ(frame(card, 63), header);
    // A free directory entry: the two 0xFF bytes cancel out in the XOR, which leaves 0xA0 as the
    // checksum. Frames 1 and 15 are the first and the last of the fifteen entries.
    std::vector<Byte> directory(128, 0);
    directory[0] = 0xA0;
    directory[8] = directory[9] = 0xFF;
    directory[127] = 0xA0;
    EXPECT_EQ(frame(card, 1), directory);
    EXPECT_EQ(frame(card, 15), directory);
    // An unused entry of the broken-sector list. Its six 0xFF bytes XOR to 0, so byte 127 stays 0.
    std::vector<Byte> broken(128, 0);
    for (int i : {0, 1, 2, 3, 8, 9})
        broken[std::size_t(i)] = 0xFF;
    EXPECT_EQ(frame(card, 20), broken);
    EXPECT_EQ(frame(card, 40), std::vector<Byte>(128, 0xFF));
    EXPECT_EQ(frame(card, 64), frame(before, 64));
    // Only block 0, the first 64 frames or 8192 bytes, is rewritten. Save data in the later blocks
    // keeps its bytes, although the new directory no longer lists it.
    EXPECT_TRUE(std::equal(card.begin() + 64 * 128, card.end(), before.begin() + 64 * 128));
    // The entry before the last is looked at because the run ends with one more progress call
    // after its final step.
    EXPECT_EQ(hooked.progress[hooked.progress.size() - 2], (std::pair<int, int>{63, 64}));
}

TEST_F(ReformatTest, TheConfirmationOnlyWhenTheCardShowsAFormat) {
    struct Case {
        Byte byte0, byte1;
        bool asked;
    } cases[] = {{0x00, 0x00, false}, {'M', 0x00, true}, {0x00, 'C', true}, {'X', 'Y', false}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte0) * 256 + c.byte1);
        std::vector<Byte> card(131072, 0);
        card[0] = c.byte0;
        card[1] = c.byte1;
        EXPECT_TRUE(device().insert(card));
        device().resetCounters();
        hooked = HookedUser{};
        // Refusing the confirmation writes nothing.
        EXPECT_EQ(format().result,
                  c.asked ? ops::ReformatResult::NotStarted : ops::ReformatResult::Formatted);
        EXPECT_EQ(hooked.messages.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(device().counters().frameWrites, c.asked ? 0 : 64);
    }
}

TEST_F(ReformatTest, N64IdBlockCopiesChecksumsAndInodeTables) {
    start(vreader::ReaderKind::N64);
    hooked.answerNext(Answer::Ok);
    EXPECT_EQ(format().result, ops::ReformatResult::Formatted);
    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kReformatQuestion)});
    const std::vector<Byte> pak = device().image();
    // The ID block at 0x20 is 32 bytes long and is repeated at 0x60, 0x80 and 0xC0.
    for (std::size_t copy : {0x60u, 0x80u, 0xC0u})
        EXPECT_TRUE(std::equal(pak.begin() + 0x20, pak.begin() + 0x40, pak.begin() + copy));
    // The first checksum is the sum of the fourteen big-endian words from 0x20 to 0x3B, cut to 16
    // bits. The second makes the two add up to 0xFFF2: a first checksum of 0x1234 would need
    // 0xEDBE.
    unsigned a = 0;
    for (std::size_t w = 0; w < 14; ++w)
        a += unsigned(pak[0x20 + 2 * w] << 8 | pak[0x21 + 2 * w]);
    const unsigned storedA = unsigned(pak[0x3C] << 8 | pak[0x3D]);
    const unsigned storedB = unsigned(pak[0x3E] << 8 | pak[0x3F]);
    EXPECT_EQ(storedA, a & 0xFFFF);
    EXPECT_EQ((storedA + storedB) & 0xFFFF, 0xFFF2u);
    // These four bytes are words 12 and 13 of the block. They are fixed, which is why the check of
    // generated words below stops after twelve.
    EXPECT_EQ(std::vector<Byte>(pak.begin() + 0x38, pak.begin() + 0x3C),
              (std::vector<Byte>{0, 1, 1, 0}));
    // Generated words stay below 0x8000 (little-endian pairs).
    for (std::size_t w = 0; w < 12; ++w)
        EXPECT_LT(pak[0x21 + 2 * w], 0x80);
    // Page 2 is the backup of the inode table in page 1, so the two must be identical.
    EXPECT_EQ(frame(pak, 1, 256), frame(pak, 2, 256));
    // The table's checksum is the low byte of the sum of its entries. Pages 5 to 127 are free and
    // marked 3, and 123 * 3 is 369 or 0x171, which leaves 0x71. The next two checks look at the
    // low bytes of the first and the last of those entries.
    EXPECT_EQ(pak[256 + 1], 0x71);
    EXPECT_EQ(pak[256 + 11], 0x03);
    EXPECT_EQ(pak[256 + 255], 0x03);
    EXPECT_TRUE(std::all_of(pak.begin() + 3 * 256, pak.end(), [](Byte b) { return b == 0; }));
}

// A frame or page whose writes the reader keeps answering with "failure" ends the format after
// ten rewrites, told with its number; nothing after it is written.
TEST_F(ReformatTest, FailureAnswersToAWriteStopTheFormatAndAreTold) {
    struct Case {
        vreader::ReaderKind kind;
        unsigned frame;
        int writtenBefore; // frames written once before the failing one
        std::string told;
    } cases[] = {
        // The header frame: the write-test frame 63 that follows it is not written.
        {vreader::ReaderKind::PlayStation, 0, 0, str::format(str::kReaderFailureAtFrame, "0")},
        // The broken-sector list, where a Cancel no longer ends the format: frames 0 to 19 and 63.
        {vreader::ReaderKind::PlayStation, 20, 21, str::format(str::kReaderFailureAtFrame, "20")},
        {vreader::ReaderKind::N64, 0, 0, str::format(str::kReaderFailureAtPage, "0")},
        {vreader::ReaderKind::N64, 7, 7, str::format(str::kReaderFailureAtPage, "7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        start(c.kind);
        hooked = HookedUser{};
        vreader::Faults faults;
        // Just this one frame is refused, so the writes before it succeed and are counted once
        // each.
        faults.failingWriteFrames = {c.frame};
        device().setFaults(faults);
        device().resetCounters();
        hooked.answerNext(Answer::Ok); // the card holds a format: the confirmation is asked
        const ops::ReformatOutcome outcome = format();
        EXPECT_EQ(outcome.result, ops::ReformatResult::Stopped);
        // The card must be listed again even when the very first write failed, as the format may
        // already have changed it.
        EXPECT_TRUE(outcome.refreshCard());
        EXPECT_EQ(texts(), (std::vector<std::string>{text(str::kReformatQuestion), c.told}));
        ASSERT_FALSE(hooked.messages.empty());
        EXPECT_EQ(hooked.messages.back().buttons, Buttons::Ok);
        EXPECT_EQ(hooked.statuses, std::vector<int>{protocol::kStatusFailure});
        // Eleven writes of the failing frame, each with its own attempts, and nothing after it.
        EXPECT_EQ(device().counters().frameWrites, c.writtenBefore + 11 * protocol::kWriteAttempts);
        EXPECT_EQ(hooked.progress.back(), (std::pair<int, int>{0, 0}));
    }
}

// A write the card answers with its error code (0x24) is told as a write error, with Retry and
// Cancel; Retry sends the frame's tries again.
TEST_F(ReformatTest, AWriteAnsweredWithTheCardErrorIsToldAsAWriteError) {
    for (auto kind : {vreader::ReaderKind::PlayStation, vreader::ReaderKind::N64}) {
        SCOPED_TRACE(kind == vreader::ReaderKind::N64 ? "N64" : "PlayStation");
        start(kind);
        hooked = HookedUser{};
        vreader::Faults faults;
        faults.failingWriteFrames = {0};
        faults.failingWriteCode = protocol::kStatusReadError;
        device().setFaults(faults);
        device().resetCounters();
        hooked.answerNext(Answer::Ok); // the card holds a format: the confirmation is asked
        hooked.answerNext(Answer::Retry);
        hooked.answerNext(Answer::Cancel);
        EXPECT_EQ(format().result, ops::ReformatResult::Stopped);
        EXPECT_EQ(texts(), (std::vector<std::string>{text(str::kReformatQuestion),
                                                     text(str::kWriteError),
                                                     text(str::kWriteError)}));
        EXPECT_EQ(hooked.messages.back().buttons, Buttons::RetryCancel);
        EXPECT_EQ(hooked.statuses, std::vector<int>{status::kCardNotRecognized});
        EXPECT_EQ(device().counters().frameWrites, 2 * protocol::kWriteAttempts);
    }
}

TEST_F(ReformatTest, AFrameWithoutAnswerIsAskedAboutAfterItsTries) {
    start();
    vreader::Faults faults;
    faults.noAnswer = true;
    device().setFaults(faults);
    hooked.answerNext(Answer::Ok); // frame 0 could not be read: the confirmation is asked
    hooked.answerNext(Answer::Retry);
    hooked.answerNext(Answer::Cancel);
    const ops::ReformatOutcome outcome = format();
    EXPECT_EQ(outcome.result, ops::ReformatResult::Stopped);
    EXPECT_TRUE(outcome.refreshCard());
    EXPECT_EQ(texts(),
              (std::vector<std::string>{text(str::kReformatQuestion), text(str::kReaderNotFound),
                                        text(str::kReaderNotFound)}));
    // Frame 0 was sent its tries in each round, one at a time.
    EXPECT_EQ(device().counters().frameWrites, 2 * protocol::kWriteAttempts);
}

} // namespace
} // namespace ombrel::test
