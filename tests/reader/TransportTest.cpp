/*
 * Drives the reader and its link through a flood, silence, a missing port and scans of the port
 * list, all on virtual time, so that elapsed times and sleeps can be compared exactly. Tests that
 * begin with connect() have a reader past its handshake, with logs and counters cleared. Those
 * that begin with makeReader() have a link with no open port yet.
 */
#include "ReaderFixture.h"

namespace ombrel::test {
namespace {

TEST_F(ReaderTest, AFloodNeverOverrunsTheReceiveBuffer) {
    connect();
    vreader::Faults faults;
    faults.floodBytes = 5000;
    device().setFaults(faults);

    ReaderLink& link = reader->link();
    link.Purge();
    link.send(std::vector<Byte>{'I', 'A', 'I', 0x01});
    // A test that never accepts keeps receiving for the whole budget.
    EXPECT_FALSE(link.AnswerWait(300, [](const ReaderLink&) { return false; }));
    // Exactly full: of the 5000 flood bytes the link keeps what fits, and the answer must still be
    // found among them.
    EXPECT_EQ(link.receiveCount(), ReaderLink::kReceiveBufferSize);
    EXPECT_TRUE(link.hasAnswer(0x23));

    // Every later command still works: the flood is purged or skipped over.
    EXPECT_EQ(reader->GetStatus(), 0x23);
    EXPECT_TRUE(reader->ReadFrame(2));
}

TEST_F(ReaderTest, ASilentReaderCostsEachCommandItsBudgetAndNoMore) {
    connect();
    vreader::Faults faults;
    faults.noAnswer = true;
    device().setFaults(faults);

    const std::uint32_t start = clock.tickMs();
    EXPECT_EQ(reader->GetStatus(), 0xFF);
    // 20 attempts of 50 ms.
    EXPECT_EQ(clock.tickMs() - start, 20u * 50u);
    // connect() cleared the write log, so these are GetStatus's own commands, one for each
    // attempt.
    EXPECT_EQ(line.writesOf(0x01).size(), 20u);
}

TEST_F(ReaderTest, WithoutAPortAWaitPassesInReadWaits) {
    makeReader();
    EXPECT_FALSE(reader->link().isOpen());
    EXPECT_FALSE(reader->link().AnswerWait(20, [](const ReaderLink&) { return false; }));
    // Each empty receive step passes as a 5 ms read wait would.
    EXPECT_FALSE(clock.sleeps.empty());
    // At most four, since a 20 ms budget holds 20 / 5 = 4 waits.
    EXPECT_LE(clock.sleeps.size(), 4u);
    EXPECT_EQ(clock.sleepsOf(ReaderLink::kReadWaitMs), int(clock.sleeps.size()));
    reader->link().ClosePort();
}

TEST_F(ReaderTest, DiscoverySkipsUnusablePortsAndTakesTheFirstThatAnswers) {
    makeReader();
    auto silent = demoDevice();
    vreader::Faults mute;
    mute.noAnswer = true;
    silent->setFaults(mute);
    auto second = demoDevice();
    inner.attach("/dev/silent", *silent);
    inner.attach("/dev/second", *second);
    reader->link().setPorts(
        {"/nonexistent/ombrel-tty", "/dev/silent", kPort, "/dev/second", "/dev/never-tried"});

    int com = 0;
    ASSERT_TRUE(reader->link().FindReader(2, &com));
    // The position counts from 1: kPort is the third entry, so it gives 3 here and index 2 in the
    // scan.
    EXPECT_EQ(com, 3);
    EXPECT_EQ(reader->link().portDevice(), kPort);
    EXPECT_EQ(reader->link().BaudIndex(), 2);
    const auto& scan = reader->link().lastScan();
    ASSERT_EQ(scan.size(), 3u);
    EXPECT_EQ(scan[0].result, PortOutcome::Result::OpenFailed);
    EXPECT_FALSE(scan[0].error.empty());
    EXPECT_EQ(scan[1].result, PortOutcome::Result::NoAnswer);
    EXPECT_EQ(scan[2].result, PortOutcome::Result::Answered);
    EXPECT_EQ(silent->counters().probes, 5);
    // The scan stops at the first answer, so ports after kPort are not probed and have no outcome.
    EXPECT_EQ(second->counters().probes, 0);
    // Two ports opened: each had its line pulse of three 200 ms steps.
    EXPECT_EQ(clock.sleepsOf(200), 6);

    ASSERT_TRUE(reader->InitReader());
    EXPECT_EQ(reader->GetStatus(), 0x23);
}

TEST_F(ReaderTest, AFailedScanKeepsTheLastOpenedPortUntilClosed) {
    makeReader();
    vreader::Faults mute;
    mute.noAnswer = true;
    device().setFaults(mute);
    EXPECT_FALSE(reader->link().FindReader(2));
    EXPECT_TRUE(reader->link().isOpen());
    reader->link().ClosePort();
    EXPECT_FALSE(reader->link().isOpen());
    // Closing a port that is already closed must change nothing.
    reader->link().ClosePort();
    EXPECT_FALSE(reader->link().isOpen());
}

} // namespace
} // namespace ombrel::test
