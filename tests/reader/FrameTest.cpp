#include "ReaderFixture.h"
#include <algorithm>
#include <numeric>

namespace ombrel::test {
namespace {

using vreader::ReaderKind;

// Copies one frame out of a card image. The frame number counts from 0, and the image must reach
// to the end of that frame.
std::vector<Byte> frameOf(const std::vector<Byte>& image, std::size_t frame, std::size_t size) {
    return std::vector<Byte>(image.begin() + std::ptrdiff_t(frame * size),
                             image.begin() + std::ptrdiff_t((frame + 1) * size));
}

// Takes the first frameSize() bytes of the last answer, so anything that follows the frame does
// not take part in the comparison.
std::vector<Byte> answerData(const Reader& r) {
    auto data = r.AnswerData();
    return std::vector<Byte>(data.begin(), data.begin() + std::ptrdiff_t(r.frameSize()));
}

// The values count up from start and wrap after 255. With 256 bytes from 3 they run to 255 and end
// with 0, 1, 2, so a shifted or swapped byte shows up.
std::vector<Byte> pattern(std::size_t size, Byte start) {
    std::vector<Byte> data(size);
    std::iota(data.begin(), data.end(), start);
    return data;
}

TEST_F(ReaderTest, PlayStationFrameReadAndWriteCarryTheExactBytes) {
    connect(ReaderKind::PlayStation);
    ASSERT_TRUE(reader->ReadFrame(0x0123));
    // The read request carries the frame number low byte first: 0x0123 is sent as 0x23, 0x01. The
    // write request below has the high byte first, so the two cannot share their address code.
    EXPECT_EQ(line.writesOf(0x02).at(0), (std::vector<Byte>{'I', 'A', 'I', 0x02, 0x23, 0x01}));
    EXPECT_EQ(answerData(*reader), frameOf(device().image(), 0x123, 128));

    const std::vector<Byte> data = pattern(128, 7);
    ASSERT_TRUE(reader->WriteFrame(0x0123, data));
    const std::vector<Byte> sent = line.writesOf(0x04).at(0);
    // 4 bytes of prefix and command, 4 more header bytes, 128 of data and 1 checksum make 137.
    ASSERT_EQ(sent.size(), 137u);
    EXPECT_EQ(std::vector<Byte>(sent.begin(), sent.begin() + 8),
              (std::vector<Byte>{'I', 'A', 'I', 0x04, 0x01, 0x23, 0x80, 0xC4}));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), sent.begin() + 8));
    // The checksum covers the 4 header bytes after the command as well as the data, 132 bytes in
    // all.
    EXPECT_EQ(sent.back(), xorBytes(ConstBytes(sent.data() + 4, 132)));
    EXPECT_TRUE(line.writesOf(0x03).empty());
    EXPECT_EQ(frameOf(device().image(), 0x123, 128), data);

    ASSERT_TRUE(reader->ReadFrame(0x0123));
    EXPECT_EQ(answerData(*reader), data);
}

TEST_F(ReaderTest, N64PageWriteSendsTheAddressFirstAndFoldsItIntoTheChecksum) {
    connect(ReaderKind::N64);
    ASSERT_EQ(reader->frameSize(), 256u);
    ASSERT_TRUE(reader->ReadFrame(0x7F));
    EXPECT_EQ(line.writesOf(0x02).at(0), (std::vector<Byte>{'I', 'A', 'I', 0x02, 0x7F, 0x00}));
    EXPECT_EQ(answerData(*reader), frameOf(device().image(), 0x7F, 256));

    const std::vector<Byte> data = pattern(256, 3);
    ASSERT_TRUE(reader->WriteFrame(0x7F, data));
    // The page number travels in a request of its own, low byte first. The data request that
    // follows is 4 + 256 + 1 = 261 bytes long and does not repeat it.
    EXPECT_EQ(line.writesOf(0x03).at(0), (std::vector<Byte>{'I', 'A', 'I', 0x03, 0x7F, 0x00}));
    const std::vector<Byte> sent = line.writesOf(0x04).at(0);
    ASSERT_EQ(sent.size(), 261u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), sent.begin() + 4));
    // The pattern holds each byte value once and so cancels to 0 under XOR. What remains is the
    // page number 0x7F, and a checksum that left it out would differ.
    EXPECT_EQ(sent.back(), xorBytes(data, 0x7F));
    EXPECT_EQ(frameOf(device().image(), 0x7F, 256), data);
}

// 127 bytes are one short of a PlayStation frame. The check on an empty log relies on connect()
// leaving no recorded writes behind.
TEST_F(ReaderTest, AWriteWithTooFewBytesIsNotSent) {
    connect();
    EXPECT_FALSE(reader->WriteFrame(5, pattern(127, 0)));
    EXPECT_TRUE(line.writes.empty());
}

TEST_F(ReaderTest, BadReadChecksumsAreRetriedWithPausesAfterTheSixthAttempt) {
    connect();
    vreader::Faults faults;
    faults.wrongReadChecksums = 10;
    device().setFaults(faults);
    EXPECT_FALSE(reader->ReadFrame(1));
    EXPECT_EQ(device().counters().frameReads, 10);
    // Ten failed attempts are the limit, with four pauses of 100 between them. The second half
    // stays below the point where the pauses begin: three bad answers and a good one make 4 reads
    // and no sleep.
    EXPECT_EQ(clock.sleeps, std::vector<std::uint32_t>(4, 100));

    forget();
    faults.wrongReadChecksums = 3;
    device().setFaults(faults);
    EXPECT_TRUE(reader->ReadFrame(1));
    EXPECT_EQ(device().counters().frameReads, 4);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(answerData(*reader), frameOf(device().image(), 1, 128));
}

TEST_F(ReaderTest, AnswersArrivingInPiecesAreAssembled) {
    makeReader();
    vreader::Faults faults;
    faults.pieceSize = 7;
    // The faults are set before the search, so the answers to the detection arrive in pieces too.
    faults.pieceDelay = std::chrono::microseconds(500);
    device().setFaults(faults);
    ASSERT_EQ(reader->DetectReader(), SearchOutcome::Found);
    ASSERT_EQ(reader->readerState(), ReaderState::Found);
    EXPECT_EQ(reader->GetStatus(), 0x23);
    ASSERT_TRUE(reader->ReadFrame(64));
    EXPECT_EQ(answerData(*reader), frameOf(device().image(), 64, 128));
    // A single read shows that the pieces were joined and that the frame was not asked for again.
    EXPECT_EQ(device().counters().frameReads, 1);
}

TEST_F(ReaderTest, StatusFollowsTheCard) {
    connect();
    EXPECT_EQ(reader->GetStatus(), 0x23);
    EXPECT_EQ(line.writes.back(), (std::vector<Byte>{'I', 'A', 'I', 0x01}));
    device().remove();
    EXPECT_EQ(reader->GetStatus(), 0x22);
    device().setStatusOverride(0x2A);
    // A status that belongs to neither case above is handed on unchanged.
    EXPECT_EQ(reader->GetStatus(), 0x2A);
    EXPECT_EQ(device().counters().statusQueries, 3);
}

// The reader answers a page change "busy" this many times, `apart` from each other, first.
void busyPageChanges(vreader::VirtualReader& device, int answers, std::chrono::milliseconds apart) {
    vreader::Faults faults;
    faults.changePageBusy = answers;
    faults.busyDelay = apart;
    device.setFaults(faults);
}

TEST_F(ReaderTest, ChangePageWaitsThroughBusyAnswersWithoutResending) {
    connect();
    busyPageChanges(device(), 3, std::chrono::milliseconds(20));
    EXPECT_EQ(reader->ChangePage(PageMoveKind::FastForward, 0, true), 0x23);
    // Three busy answers and still one request: sending it again could move the page twice.
    EXPECT_EQ(device().counters().changePages, 1);
    EXPECT_EQ(line.writesOf(0x05),
              (std::vector<std::vector<Byte>>{{'I', 'A', 'I', 0x05, 0x81, 0x00}}));
}

TEST_F(ReaderTest, ChangePageGivesUpOnAReaderThatStaysBusyForAMinute) {
    connect();
    // Busy answers for 100 s, well within each 300 ms page wait.
    busyPageChanges(device(), 5000, std::chrono::milliseconds(20));
    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(reader->ChangePage(PageMoveKind::Forward, 1, false), 0xFF);
    // The unsigned difference stays right even if the tick counter wraps in between.
    EXPECT_GE(clock.tickMs() - start, Reader::kPageBusyLimitMs);
}

TEST_F(ReaderTest, ChangePageModeBytesAndUnknownKinds) {
    connect();
    // The mode bytes in these tests fit a sum of bits: 0x40 for backward, 0x80 for fast and 0x01
    // for the flag. Fast backward with the flag gives 0xC1.
    EXPECT_EQ(reader->ChangePage(PageMoveKind::Backward, 3, false), 0x23);
    EXPECT_EQ(device().counters().lastChangePageMode, 0x40);
    EXPECT_EQ(device().counters().lastChangePageCount, 3);
    EXPECT_EQ(reader->ChangePage(PageMoveKind::FastBackward, 0, true), 0x23);
    EXPECT_EQ(device().counters().lastChangePageMode, 0xC1);
    // A value outside the known kinds gives 0xFF without a request, so the counter stays at 2.
    EXPECT_EQ(reader->ChangePage(PageMoveKind(4), 0, false), 0xFF);
    EXPECT_EQ(device().counters().changePages, 2);
}

TEST_F(ReaderTest, OnOffSendsOneForOnAndZeroForOff) {
    connect();
    for (auto [on, sent] : {std::pair{true, 1}, {false, 0}}) {
        reader->SetOnOff(on);
        EXPECT_EQ(device().counters().lastOnOffArgument, sent) << "on = " << on;
        EXPECT_EQ(line.writes.back().size(), 5u);
    }
    EXPECT_EQ(device().counters().onOff, 2);
}

} // namespace
} // namespace ombrel::test
