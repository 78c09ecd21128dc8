// The reader misbehaving on request.
#include "WireCommands.h"
#include "card/PsLayout.h"
#include <gtest/gtest.h>

namespace ombrel::vreader::test {
namespace {

// Sixteen bytes sent as the handshake challenge. The same challenge goes out each time, so answers
// can be compared byte for byte.
const std::vector<Byte> kChallenge(16, 0x21);

// Each test gets a new reader with the demo PlayStation card in it, so no fault or count carries
// over between tests. send() joins the output chunks and loses their sizes and delays; a test that
// looks at those calls reader.receive() itself.
class FaultInjection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(reader.insert(demoPlayStationCard())); }
    std::vector<Byte> send(const std::vector<Byte>& bytes) { return answerTo(reader, bytes); }
    VirtualReader reader;
};

TEST_F(FaultInjection, ShapesOfTheAnswer) {
    Faults f;
    f.noAnswer = true;
    reader.setFaults(f);
    EXPECT_TRUE(send(statusCommand()).empty());

    // Assigning {} clears the earlier fault first; with noAnswer still set nothing would come back
    // at all.
    f = {};
    f.garbageBeforeAnswer = {0x00, 0x13};
    f.floodBytes = 2000;
    reader.setFaults(f);
    const std::vector<Byte> flood = send(statusCommand());
    // Two garbage bytes, the four bytes of the status answer, then 2000 flood bytes: the garbage
    // comes before the answer and the flood after it.
    ASSERT_EQ(flood.size(), 2u + 4u + 2000u);
    EXPECT_EQ(std::vector<Byte>(flood.begin(), flood.begin() + 6),
              (std::vector<Byte>{0x00, 0x13, 'I', 'A', 'I', 0x23}));

    f = {};
    f.pieceSize = 50;
    f.pieceDelay = std::chrono::milliseconds(5);
    reader.setFaults(f);
    // A frame answer has 133 bytes, so pieces of 50 give 50, 50 and 33. The delay belongs to the
    // gap before a piece, so the first has none.
    const std::vector<OutputChunk> pieces = reader.receive(readCommand(1));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].bytes.size(), 50u);
    EXPECT_EQ(pieces[2].bytes.size(), 33u);
    EXPECT_EQ(pieces[0].delay.count(), 0);
    EXPECT_EQ(pieces[1].delay, std::chrono::milliseconds(5));
}

TEST_F(FaultInjection, ForcedCodesThenNormalAnswers) {
    Faults f;
    f.forcedCode = Byte(0x25);
    // The count is shared by commands of different kinds: the status and the read use up one each,
    // and the third answer is normal again.
    f.forcedCodeCount = 2;
    reader.setFaults(f);
    EXPECT_EQ(send(statusCommand())[3], 0x25);
    EXPECT_EQ(send(readCommand(1))[3], 0x25);
    EXPECT_EQ(send(statusCommand())[3], 0x23);

    f.forcedCodeCount = 0; // every answer while set
    reader.setFaults(f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(statusCommand())[3], 0x25);
}

TEST_F(FaultInjection, HandshakeFaults) {
    // Taken before any fault is set, as the reference for the two faulty answers below.
    const std::vector<Byte> good = send(handshakeCommand(kChallenge));
    ASSERT_EQ(good.size(), 9u);

    Faults f;
    f.handshakeLength = 8;
    reader.setFaults(f);
    EXPECT_EQ(send(handshakeCommand(kChallenge)), std::vector<Byte>(good.begin(), good.end() - 1));

    f = {};
    f.wrongVerification = true;
    reader.setFaults(f);
    const std::vector<Byte> wrong = send(handshakeCommand(kChallenge));
    ASSERT_EQ(wrong.size(), 9u);
    // Byte 4 is the first one after 'I', 'A', 'I' and the code, so the header may stay right while
    // the verification differs.
    EXPECT_NE(wrong[4], good[4]);
}

TEST_F(FaultInjection, WrongReadChecksumsAreCounted) {
    // The checksum is the last byte of a frame answer; this one comes from an undisturbed read of
    // the same frame.
    const Byte right = send(readCommand(2)).back();
    Faults f;
    f.wrongReadChecksums = 1;
    reader.setFaults(f);
    EXPECT_NE(send(readCommand(2)).back(), right);
    EXPECT_EQ(send(readCommand(2)).back(), right);
    // The reader counts down in its own faults, from 1 to 0, while the local f still says 1.
    EXPECT_EQ(reader.currentFaults().wrongReadChecksums, 0);
}

TEST_F(FaultInjection, CardPulledAfterFramesAndPutBack) {
    Faults f;
    f.pullCardAfterFrames = 2;
    f.reinsertSameCard = true;
    // Commands are counted from the pull on, answered or not: the read of frame 3 is the first and
    // the status query the second. That second one still gets 0x22, as the card returns only after
    // it.
    f.reinsertAfterCommands = 2;
    reader.setFaults(f);
    EXPECT_EQ(send(readCommand(1)).size(), 133u);
    EXPECT_EQ(send(readCommand(2)).size(), 133u); // the card goes out after this one
    EXPECT_FALSE(reader.hasCard());
    EXPECT_EQ(send(readCommand(3)), (std::vector<Byte>{'I', 'A', 'I', 0x22}));
    EXPECT_EQ(send(statusCommand())[3], 0x22); // back in after this second command
    EXPECT_EQ(send(statusCommand())[3], 0x23);
    EXPECT_EQ(reader.image(), demoPlayStationCard());
    EXPECT_EQ(reader.counters().cardPulls, 1);
    EXPECT_EQ(reader.counters().cardReinserts, 1);
    EXPECT_EQ(send(readCommand(4)).size(), 133u) << "the pull happens once";
}

TEST_F(FaultInjection, AnotherCardComesBack) {
    std::vector<Byte> other(ps::kCardSize, 0x5A);
    Faults f;
    f.pullCardAfterFrames = 1;
    f.reinsertImage = other;
    f.reinsertAfterCommands = 1;
    reader.setFaults(f);
    send(readCommand(0));
    EXPECT_EQ(send(statusCommand())[3], 0x22);
    EXPECT_EQ(send(statusCommand())[3], 0x23);
    EXPECT_EQ(reader.image(), other);

    // Clearing the faults also drops the image to put back, and setting them again arms a new
    // pull, which takes out the card of 0x5A bytes.
    f = {};
    f.pullCardAfterFrames = 1;
    reader.setFaults(f);
    send(readCommand(0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send(statusCommand())[3], 0x22) << "no image to put back: stays out";
}

} // namespace
} // namespace ombrel::vreader::test
