/*
 * Checks that a ReaderFrameSource takes its frame size from the connected reader's mode and
 * carries frames to and from the card unchanged. Each result is compared with the virtual device's
 * image or counters, and the last answer code is checked after successes and after a missing card.
 */
#include "ops/ReaderFrameSource.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "reader/Protocol.h"
#include "reader/ReaderFixture.h"
#include <algorithm>
#include <array>

namespace ombrel::test {
namespace {

using ReaderFrameSourceTest = ReaderTest;

TEST_F(ReaderFrameSourceTest, ReadsAndWritesFramesOfTheCardMode) {
    for (auto kind : {vreader::ReaderKind::PlayStation, vreader::ReaderKind::N64}) {
        connect(kind);
        ops::ReaderFrameSource card(*reader);
        const std::size_t size = kind == vreader::ReaderKind::N64 ? n64::kPageSize : ps::kFrameSize;
        ASSERT_EQ(card.frameSize(), size);

        // Filled with 0xEE so that a read which leaves the buffer alone is not mistaken for card
        // data.
        std::vector<Byte> frame(size, 0xEE);
        ASSERT_TRUE(card.readFrame(3, frame));
        const std::vector<Byte> image = device().image();
        EXPECT_TRUE(
            std::equal(frame.begin(), frame.end(), image.begin() + std::ptrdiff_t(3 * size)));
        EXPECT_EQ(card.lastAnswerCode(), protocol::kCodeFrameData);

        std::fill(frame.begin(), frame.end(), Byte(0x5A));
        ASSERT_TRUE(card.writeFrame(6, frame));
        EXPECT_EQ(card.lastAnswerCode(), protocol::kCodeWritten);
        // The frame's last byte, showing that the write reached its end.
        EXPECT_EQ(device().image()[6 * size + size - 1], 0x5A);
    }
}

TEST_F(ReaderFrameSourceTest, MissingCardLeavesZerosAndItsAnswerCode) {
    connect();
    device().remove();
    ops::ReaderFrameSource card(*reader);
    std::array<Byte, ps::kFrameSize> frame;
    frame.fill(0xEE);
    EXPECT_FALSE(card.readFrame(0, frame));
    EXPECT_EQ(card.lastAnswerCode(), protocol::kStatusNoCard);
    for (Byte b : frame)
        ASSERT_EQ(b, 0);
    // Frame numbers beyond the protocol's 16 bits are refused without a command.
    const int commands = device().counters().commands;
    // 0x10000 cut to 16 bits would be frame 0. With the card out a read fails anyway, so the
    // unchanged command count is what proves the early refusal.
    EXPECT_FALSE(card.readFrame(0x10000, frame));
    EXPECT_EQ(device().counters().commands, commands);
}

} // namespace
} // namespace ombrel::test
