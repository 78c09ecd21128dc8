/*
 * Drives a virtual reader through an in-process line and checks when its answers arrive, what a
 * purge drops and when ports open. Bytes written to the line reach the device, and its answers
 * become readable as the shared virtual clock moves on, so timings can be compared exactly and
 * without real waiting. The fixture inserts a card and opens the line before each test.
 */
#include "vreader/InProcessLine.h"
#include "WireCommands.h"
#include <gtest/gtest.h>

namespace ombrel::vreader::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

class InProcessLineTest : public ::testing::Test {
protected:
    InProcessLineTest() {
        EXPECT_TRUE(device.insert(demoPlayStationCard()));
        std::string error;
        EXPECT_TRUE(line.open(InProcessLine::kDefaultPort, error)) << error;
    }
    void send(const std::vector<Byte>& bytes) { line.write(bytes.data(), bytes.size()); }
    std::vector<Byte> receive(std::size_t max, int timeoutMs) {
        std::vector<Byte> got(max);
        got.resize(line.read(got.data(), max, timeoutMs));
        return got;
    }

    VirtualReader device;
    VirtualClock clock;
    // Declared last because it is built from the device and the clock, and is destroyed before
    // them.
    InProcessLine line{device, clock};
};

TEST_F(InProcessLineTest, AnswersComeAtTheModelledLineRateOnVirtualTime) {
    device.setBaud(9600);
    // A status exchange is 8 bytes of 10 bits: 8,333 us at 9,600 baud.
    for (int i = 0; i < 4; ++i) {
        send(statusCommand());
        EXPECT_TRUE(receive(10, 5).empty()); // not there within the first 5 ms
        // The first wait used 5,000 us, so the answer comes 3,333 us into this one. The clock
        // stops there, at 8,333 us, and not at the full 10,000.
        EXPECT_EQ(receive(10, 5), (std::vector<Byte>{'I', 'A', 'I', 0x23}));
    }
    EXPECT_EQ(clock.now(), microseconds(4 * 8333));
    // A wait with nothing on the way passes whole.
    EXPECT_TRUE(receive(10, 5).empty());
    EXPECT_EQ(clock.now(), microseconds(4 * 8333 + 5000));
}

TEST_F(InProcessLineTest, PurgeDropsWhatArrivedButNotWhatIsStillOnItsWay) {
    Faults faults;
    faults.pieceSize = 2;
    faults.pieceDelay = milliseconds(10);
    device.setFaults(faults);
    send(statusCommand());
    // The four answer bytes travel as {I, A} and {I, 0x23}, the second piece 10 ms later. Reading
    // one byte leaves 'A' for the purge.
    EXPECT_EQ(receive(1, 5), (std::vector<Byte>{'I'}));
    line.purge(); // the rest of the first piece is gone
    EXPECT_EQ(receive(10, 20), (std::vector<Byte>{'I', 0x23}));
    EXPECT_EQ(clock.now(), milliseconds(10));
}

TEST_F(InProcessLineTest, APartCommandIsForgottenAfterAQuarterSecondOfSilence) {
    const std::vector<Byte> status = statusCommand();
    send({status.begin(), status.begin() + 2});
    clock.advance(milliseconds(250));
    send(status);
    EXPECT_EQ(receive(10, 5), (std::vector<Byte>{'I', 'A', 'I', 0x23}));
}

TEST_F(InProcessLineTest, OnlyAttachedPortsOpenAndOnlyOneAtATime) {
    std::string error;
    // No device is attached to this line, so it has no port to open.
    InProcessLine other(clock);
    EXPECT_FALSE(other.open("/dev/none", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(line.open(InProcessLine::kDefaultPort, error));
    line.close();
    EXPECT_FALSE(line.isOpen());
    EXPECT_TRUE(receive(10, 5).empty());
    EXPECT_TRUE(line.open(InProcessLine::kDefaultPort, error));
}

} // namespace
} // namespace ombrel::vreader::test
