/*
 * Checks how often a started CheckedCard goes back to the card for frame 1, which its start has
 * already read. The copy from the start serves one read; a second read, or a first one after the
 * card has been out, fetches the frame again. Both tests judge this by the device's frameReads
 * counter.
 */
#include "ops/CheckedCard.h"
#include "WholeCardFixture.h"
#include "n64pak/PakFixture.h"

namespace ombrel::test {
namespace {

using CheckedCardTest = WholeCardTest;

std::vector<Byte> bytesOf(ConstBytes bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST_F(CheckedCardTest, FrameOneReadByTheStartIsNotFetchedAgainByTheNextReadOfIt) {
    start();
    std::vector<Byte> image = blankFormattedCard();
    // Marks frame 1, so that a buffer left at zero fails the comparison below.
    image[128 + 100] = 0x5A;
    ASSERT_TRUE(device().insert(image));
    auto c = context();
    ops::CheckedCard card(c);
    ASSERT_TRUE(card.start());
    // Leaves the reads made by the start out of the count.
    device().resetCounters();
    std::array<Byte, 128> header{}, first{}, again{};

    ASSERT_TRUE(card.readFrame(0, header));
    ASSERT_TRUE(card.readFrame(1, first));
    ASSERT_TRUE(card.readFrame(1, again));

    const std::vector<Byte> frameOne(image.begin() + 128, image.begin() + 256);
    EXPECT_EQ(bytesOf(first), frameOne);
    EXPECT_EQ(bytesOf(again), frameOne);
    EXPECT_EQ(device().counters().frameReads, 2); // frame 0, and frame 1 the second time
}

TEST_F(CheckedCardTest, AfterTheCardWasOutFrameOneIsReadFromTheCardAgain) {
    start(vreader::ReaderKind::N64);
    TestPak pak;
    ASSERT_TRUE(device().insert(pak.image()));
    vreader::Faults faults;
    faults.pullCardAfterFrames = 1; // pulled once the start has read page 1
    faults.reinsertSameCard = true;
    faults.reinsertAfterCommands = 1; // back right after the read that found no card
    device().setFaults(faults);
    hooked.answerNext(Answer::Retry);
    auto c = context();
    ops::CheckedCard card(c);
    ASSERT_TRUE(card.start());
    std::array<Byte, 256> page{};

    ASSERT_TRUE(card.readFrame(3, page));
    // Taken after page 3 is in, so the reads around the card's return do not count and the read of
    // page 1 must cost exactly one.
    const int readsBefore = device().counters().frameReads;
    ASSERT_TRUE(card.readFrame(1, page));

    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kNoCardN64Retry)});
    EXPECT_EQ(bytesOf(page), bytesOf(pak.page(1)));
    EXPECT_EQ(device().counters().frameReads, readsBefore + 1);
}

} // namespace
} // namespace ombrel::test
