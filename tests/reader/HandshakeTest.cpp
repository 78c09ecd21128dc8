/*
 * Tests how a reader is found and introduced: the handshake, the mode and firmware taken from it,
 * and what the user is told. Tests of the search go through ops::detectReader, which also reports
 * to the recording user object; tests of the handshake alone first open the link with FindReader
 * and then call InitReader, so that faults and counters can be set between the two. The
 * value-parameterized suites repeat one body for several readers and bad answers.
 */
#include "ReaderFixture.h"
#include "ops/ReaderSearch.h"
#include "res/StringTable.h"

namespace ombrel::test {
namespace {

using vreader::ReaderKind;

struct HandshakeCase {
    ReaderKind kind;
    Byte firmware;
    CardMode expectedMode;
    bool warned;
};

// ReaderTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HandshakeModes : public ReaderTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(HandshakeModes, SetsModeAndFirmwareAndWarnsOnlyOldPlayStationReaders) {
    const HandshakeCase c = GetParam();
    makeReader(c.kind, c.firmware);
    EXPECT_TRUE(ops::detectReader(*reader, user));

    EXPECT_EQ(reader->readerState(), ReaderState::Found);
    EXPECT_EQ(reader->CardMode(), c.expectedMode);
    EXPECT_EQ(reader->FirmwareVersion(), c.firmware);
    EXPECT_EQ(line.writesOf(0x27).size(), 10u);
    EXPECT_EQ(device().counters().lastOnOffArgument, 1);
    // This must stop the test on a mismatch, since the block below reads the first message.
    ASSERT_EQ(user.messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_EQ(user.messages[0].text, str::text(str::kFirmwareWarning));
        EXPECT_EQ(user.messages[0].caption, str::text(str::kProgramTitle));
        EXPECT_EQ(user.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);
    }
    EXPECT_TRUE(user.statuses.empty());

    // Every later search warns again; a second first search does nothing.
    EXPECT_TRUE(ops::searchReaderAgain(*reader, user));
    EXPECT_TRUE(ops::detectReader(*reader, user));
    // One warning comes from the first detection and one from the repeated search. The last call
    // finds the reader already known and adds neither a message nor a handshake.
    EXPECT_EQ(user.messages.size(), c.warned ? 2u : 0u);
    EXPECT_EQ(device().counters().handshakes, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HandshakeModes,
    ::testing::Values(HandshakeCase{ReaderKind::PlayStation, 0x44, CardMode::PlayStation, false},
                      HandshakeCase{ReaderKind::PlayStation, 0x43, CardMode::PlayStation, true},
                      HandshakeCase{ReaderKind::N64, 0x44, CardMode::N64, false},
                      HandshakeCase{ReaderKind::N64, 0x43, CardMode::N64, false}),
    [](const auto& info) {
        const HandshakeCase& c = info.param;
        // The firmware appears in decimal, so 0x44 on a PlayStation reader is named
        // PlayStationFirmware68. Kind and firmware together keep the four names unique.
        return std::string(c.kind == ReaderKind::N64 ? "N64" : "PlayStation") + "Firmware" +
               std::to_string(c.firmware);
    });

// Answers that look right but are not: each attempt waits out its budget and all 20 are made.
struct BadAnswerCase {
    const char* name;
    vreader::Faults faults;
};
void PrintTo(const BadAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class HandshakeRefused : public ReaderTest, public ::testing::WithParamInterface<BadAnswerCase> {};

TEST_P(HandshakeRefused, IsNotAcceptedAndLeavesTheModeAlone) {
    makeReader();
    ASSERT_TRUE(reader->link().FindReader(2));
    device().setFaults(GetParam().faults);
    // Opening the link comes before this, so the counts below belong to InitReader alone.
    device().resetCounters();

    EXPECT_FALSE(reader->InitReader());
    EXPECT_EQ(device().counters().handshakes, 20);
    // Nothing may follow a refused answer: no wake command is sent, and neither the mode nor the
    // firmware warning is taken from it.
    EXPECT_EQ(device().counters().wakeCommands, 0);
    EXPECT_EQ(reader->CardMode(), CardMode::Unknown);
    EXPECT_FALSE(reader->firmwareNeedsWarning());
}

vreader::Faults shortAnswer() {
    vreader::Faults f;
    f.handshakeLength = 8;
    return f;
}
vreader::Faults wrongVerification() {
    vreader::Faults f;
    f.wrongVerification = true;
    return f;
}

INSTANTIATE_TEST_SUITE_P(Answers, HandshakeRefused,
                         ::testing::Values(BadAnswerCase{"EightBytes", shortAnswer()},
                                           BadAnswerCase{"WrongVerification", wrongVerification()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, HandshakeFailsOnAnUnformattedCardButKeepsWhatItLearned) {
    makeReader(ReaderKind::PlayStation, 0x43);
    ASSERT_TRUE(reader->link().FindReader(2));
    device().setStatusOverride(0x20);

    // The handshake itself is accepted here, so mode and firmware are stored before the card
    // status makes the call fail. Callers must not take a false result to mean that nothing was
    // learned.
    EXPECT_FALSE(reader->InitReader());
    EXPECT_EQ(reader->CardMode(), CardMode::PlayStation);
    EXPECT_EQ(reader->FirmwareVersion(), 0x43);
    // The firmware warning is due whatever the outcome.
    EXPECT_TRUE(reader->firmwareNeedsWarning());
}

TEST_F(ReaderTest, AfterTheHandshakeTenUnreadCommandsAre20MsApart) {
    makeReader();
    ASSERT_TRUE(reader->link().FindReader(2));
    // FindReader may have paused as well; clearing the list leaves only the pauses of InitReader
    // to count.
    clock.sleeps.clear();
    ASSERT_TRUE(reader->InitReader());
    EXPECT_EQ(clock.sleepsOf(5), 1);
    EXPECT_EQ(clock.sleepsOf(20), 10);
    ASSERT_EQ(line.writesOf(0x27).size(), 10u);
    EXPECT_EQ(line.writesOf(0x27)[0], (std::vector<Byte>{'I', 'A', 'I', 0x27}));
    const auto handshakes = line.writesOf(0x00);
    ASSERT_EQ(handshakes.size(), 1u);
    // 21 bytes are the four-byte head, the byte 0x10 checked below and 16 more.
    ASSERT_EQ(handshakes[0].size(), 21u);
    EXPECT_EQ(handshakes[0][4], 0x10);
}

TEST_F(ReaderTest, DetectionFailureReportsAndTellsTheUserOnce) {
    makeReader();
    reader->link().setPorts({"/nonexistent/ombrel-tty"});
    EXPECT_FALSE(ops::detectReader(*reader, user));
    // The second call still returns false but stays silent, so the status 255 and the error
    // message are each recorded once.
    EXPECT_FALSE(ops::detectReader(*reader, user));

    EXPECT_EQ(reader->readerState(), ReaderState::NotFound);
    EXPECT_EQ(user.statuses, std::vector<int>{255});
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kReaderNotFound));
    EXPECT_EQ(user.messages[0].caption, str::text(str::kProgramTitle));
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
}

} // namespace
} // namespace ombrel::test
