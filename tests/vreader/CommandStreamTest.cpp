// The reader's input side: commands split, joined, mixed with garbage, and the wake-up probe.
#include "WireCommands.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::vreader::test {
namespace {

// Builds a session of six commands, the number the test below expects in the command counter. It
// writes frame 70 and then reads it, so the answers depend on what earlier commands left behind;
// every replay therefore starts with a new reader and card.
std::vector<Byte> sessionBytes() {
    std::vector<Byte> all = handshakeCommand(std::vector<Byte>(16, 0x5C));
    for (const auto& c : {statusCommand(), readCommand(0x0123), command(0x07, {1}),
                          psWriteCommand(70, std::vector<Byte>(128, 0x42)), readCommand(70)})
        all = concat(all, c);
    return all;
}

TEST(CommandStream, SplitOrJoinedCommandsGetTheSameAnswers) {
    VirtualReader whole;
    ASSERT_TRUE(whole.insert(demoPlayStationCard()));
    const std::vector<Byte> expected = answerTo(whole, sessionBytes());
    EXPECT_EQ(whole.counters().commands, 6);

    VirtualReader byByte;
    ASSERT_TRUE(byByte.insert(demoPlayStationCard()));
    EXPECT_EQ(feedByteByByte(byByte, sessionBytes()), expected);

    // Pieces of 2 are shorter than the three-letter header and so cut through it, while 64 can
    // hold several short commands at once. The last piece is cut to what remains.
    for (std::size_t piece : {2u, 5u, 7u, 64u}) {
        VirtualReader chunked;
        ASSERT_TRUE(chunked.insert(demoPlayStationCard()));
        const std::vector<Byte> all = sessionBytes();
        std::vector<Byte> got;
        for (std::size_t at = 0; at < all.size(); at += piece) {
            const std::size_t n = std::min(piece, all.size() - at);
            got = concat(got,
                         answerTo(chunked, {all.begin() + long(at), all.begin() + long(at + n)}));
        }
        EXPECT_EQ(got, expected) << "pieces of " << piece;
    }
}

TEST(CommandStream, ResynchronisesOnTheNextHeaderAfterGarbage) {
    // The answer ends in 0x22 because no card is inserted.
    const std::vector<Byte> statusAnswer = {'I', 'A', 'I', 0x22};
    const std::vector<std::vector<Byte>> garbage = {
        {0x00, 0xFF, 0x13}, {'I', 'A', 'X'},
        {'I', 'I', 'A'},    {'I', 'A', 'I', 0x66}, // unknown opcode
        {'I', 'A'},      // "IAIAI" + opcode: the header starts at the second 'I'
        {'X', 'X', 'X'}, // a probe cut short
    };
    for (const auto& g : garbage) {
        VirtualReader reader;
        // With 'I', 'A' in front, the stream reads I A I A I: the first three letters look like a
        // header and 'A' stands where its opcode would. The reader must search again within those
        // bytes, since dropping them would lose the real header.
        EXPECT_EQ(feedByteByByte(reader, concat(g, statusCommand())), statusAnswer);
        EXPECT_EQ(reader.counters().commands, 1);
        EXPECT_FALSE(reader.hasPartialInput());
    }
}

TEST(CommandStream, PartialCommandIsForgottenOnReset) {
    VirtualReader reader;
    // The command is still waiting for payload here, so without the reset the status bytes would
    // count towards it.
    EXPECT_TRUE(answerTo(reader, command(0x04, {1, 2, 3})).empty());
    EXPECT_TRUE(reader.hasPartialInput());
    reader.resetInput();
    EXPECT_EQ(answerTo(reader, statusCommand()), (std::vector<Byte>{'I', 'A', 'I', 0x22}));
}

TEST(CommandStream, ProbeOf32XIsAnsweredWithAI) {
    VirtualReader reader;
    const std::vector<Byte> answer = answerTo(reader, std::vector<Byte>(32, 'X'));
    ASSERT_GE(answer.size(), 3u);
    EXPECT_EQ(answer[1], 'A');
    EXPECT_EQ(answer[2], 'I');
    // One byte short of a probe stays unanswered, and the probe counter stays at 1.
    EXPECT_TRUE(answerTo(reader, std::vector<Byte>(31, 'X')).empty());
    EXPECT_EQ(reader.counters().probes, 1);
}

} // namespace
} // namespace ombrel::vreader::test
