#include "RefreshFixture.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::test {
namespace {

const std::vector<std::string> kRootOnly = {"Memory Card"};

class PollTest : public RefreshTest {
protected:
    // A panel that shows the demo card, with what that cost forgotten.
    void startShowingTheCard(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation) {
        // The order matters: Refresh must list the card first, since its queries and statuses
        // would otherwise be counted as the work of the polls.
        start(kind);
        refresh->Refresh();
        user.statuses.clear();
        forget();
    }
    int statusQueries() { return device().counters().statusQueries; }
};

TEST_F(PollTest, RemovedAndReinsertedCardIsListedAgainWithoutAQuestion) {
    startShowingTheCard();
    EXPECT_TRUE(refresh->tick());
    EXPECT_EQ(refresh->lastStatus(), 0);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardReady});

    device().remove();
    refresh->tick();
    EXPECT_EQ(lines(), kRootOnly);
    EXPECT_FALSE(refresh->CardShown());
    EXPECT_EQ(refresh->CardRemoved(), 1);
    refresh->tick();
    EXPECT_EQ(user.statuses, (std::vector<int>{status::kCardReady, status::kCardNotInserted}));

    EXPECT_TRUE(device().insert(vreader::demoPlayStationCard()));
    refresh->tick();
    EXPECT_EQ(lines(), kDemoCardLines);
    EXPECT_TRUE(refresh->CardShown());
    EXPECT_EQ(refresh->CardRemoved(), 0);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(statusQueries(), 4 + 15); // the four polls and the icon pass
}

TEST_F(PollTest, ACardSwappedBetweenTwoPollsIsNotReadAgain) {
    startShowingTheCard();
    EXPECT_TRUE(device().insert(vreader::demoPlayStationCard()));
    refresh->tick();
    refresh->tick();
    EXPECT_EQ(device().counters().frameReads, 0);
    EXPECT_EQ(lines(), kDemoCardLines);
}

TEST_F(PollTest, BusyStopsPollingAndAnimation) {
    startShowingTheCard();
    refresh->setBusy(true);
    // A false result means that the icons must not move on. While busy, the tick also stays off
    // the line, which a running command needs for itself.
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 0);
    refresh->setBusy(false);
    EXPECT_TRUE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);
}

TEST_F(PollTest, IconsAnimateOnlyOnPlayStationCardsInFullColour) {
    startShowingTheCard();
    refresh->setLowColourDisplay(true);
    // The icons stand still, yet the status query is still sent: low colour stops the animation
    // and not the polling.
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);

    startShowingTheCard(vreader::ReaderKind::N64);
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);
}

TEST_F(PollTest, DeclinedUnusableCardStopsPollingUntilTheGateOpens) {
    startShowingTheCard();
    device().setStatusOverride(protocol::kStatusUnformatted);
    // No answer was prepared, so the scripted user declines the question. That closes the poll
    // gate, and the three ticks further down leave the query count at 1.
    refresh->tick();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kNotRecognizedQuestion));
    EXPECT_EQ(user.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardNotRecognized});

    // A good card afterwards changes nothing.
    device().setStatusOverride(std::nullopt);
    for (int i = 0; i < 3; ++i)
        refresh->tick();
    EXPECT_EQ(statusQueries(), 1);

    // Opening the gate lets the next tick query again, and the good card now in place raises no
    // new question.
    refresh->openPollGate();
    refresh->tick();
    EXPECT_EQ(statusQueries(), 2);
    EXPECT_EQ(user.messages.size(), 1u);
}

TEST_F(PollTest, AcceptedUnusableCardRunsTheReformatAndKeepsPolling) {
    startShowingTheCard();
    int reformats = 0;
    refresh->setReformat([&] { ++reformats; });
    device().setStatusOverride(protocol::kStatusReadError);
    user.answerNext(Answer::Ok);
    refresh->tick();
    EXPECT_EQ(reformats, 1);
    // Accepting leaves the gate open, so the next tick sends a second query although the status
    // override is still in force.
    EXPECT_EQ(refresh->pollGate(), ops::PollGate::Open);
    refresh->tick();
    EXPECT_EQ(statusQueries(), 2);
}

TEST_F(PollTest, LostReaderIsToldOnceAndPollingEnds) {
    startShowingTheCard();
    vreader::Faults faults;
    faults.noAnswer = true;
    device().setFaults(faults);
    // The tick that discovers the loss still returns true; the one after it returns false.
    EXPECT_TRUE(refresh->tick());
    EXPECT_EQ(reader->readerState(), ReaderState::NotFound);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kReaderNotFound});
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kReaderNotFound));
    EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);

    // All commands are counted here, not just status queries, to show that a tick after the loss
    // sends nothing whatever.
    const int commands = device().counters().commands;
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(device().counters().commands, commands);
    EXPECT_EQ(user.messages.size(), 1u);
}


// The card that comes in is told once, as its first listing read frame 1, in both modes: the
// card at the start, then again only after it went out and came back, never by the polls or
// refreshes in between.
TEST_F(PollTest, ACardThatComesInIsToldOnceByTheListingThatReadIt) {
    for (const vreader::ReaderKind kind : {vreader::ReaderKind::PlayStation,
                                           vreader::ReaderKind::N64}) {
        SCOPED_TRACE(kind == vreader::ReaderKind::N64 ? "N64" : "PlayStation");
        const bool n64 = kind == vreader::ReaderKind::N64;
        start(kind);
        const std::vector<Byte> card = n64 ? vreader::demoN64Pak() : vreader::demoPlayStationCard();
        // The first bytes of frame or page 1, by its offset in the image.
        ops::Fingerprint expected{};
        const std::size_t frameOne = n64 ? 256 : 128;
        std::copy_n(card.begin() + std::ptrdiff_t(frameOne), expected.size(), expected.begin());
        EXPECT_FALSE(refresh->takeInsertedCard());
        refresh->Refresh();
        std::optional<ops::CardRefresh::InsertedCard> told = refresh->takeInsertedCard();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->mode, n64 ? CardMode::N64 : CardMode::PlayStation);
        EXPECT_EQ(told->fingerprint, expected);
        EXPECT_TRUE(told->atStart);

        refresh->Refresh();
        refresh->tick();
        EXPECT_FALSE(refresh->takeInsertedCard());

        device().remove();
        refresh->tick();
        refresh->tick();
        EXPECT_FALSE(refresh->takeInsertedCard());
        ASSERT_TRUE(device().insert(card));
        refresh->tick(); // reads the card again
        told = refresh->takeInsertedCard();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->fingerprint, expected);
        EXPECT_FALSE(told->atStart);
        refresh->tick();
        refresh->Refresh();
        EXPECT_FALSE(refresh->takeInsertedCard());
    }
}


// An unformatted card, or a pak not recognised, that the user does not format is told as it came
// in too: a change that left it so may still be undone.
TEST_F(PollTest, AnUnformattedCardKeptAsItIsIsToldByTheRefreshThatFoundIt) {
    for (const vreader::ReaderKind kind :
         {vreader::ReaderKind::PlayStation, vreader::ReaderKind::N64}) {
        SCOPED_TRACE(kind == vreader::ReaderKind::N64 ? "N64" : "PlayStation");
        const bool n64 = kind == vreader::ReaderKind::N64;
        start(kind);
        // PlayStation: the demo card without "MC" in frame 0. N64: an empty pak whose page 1 holds
        // no inode table.
        std::vector<Byte> card = n64 ? std::vector<Byte>(32768, 0) : vreader::demoPlayStationCard();
        const std::size_t frameOne = n64 ? 256 : 128;
        std::fill_n(card.begin(), frameOne, Byte(0));
        std::fill_n(card.begin() + std::ptrdiff_t(frameOne), 8, Byte(0x11));
        ops::Fingerprint expected{};
        std::copy_n(card.begin() + std::ptrdiff_t(frameOne), expected.size(), expected.begin());
        ASSERT_TRUE(device().insert(card));
        refresh->Refresh(); // the format question is declined
        ASSERT_FALSE(user.messages.empty());
        EXPECT_FALSE(refresh->CardFormatted());
        const std::optional<ops::CardRefresh::InsertedCard> told = refresh->takeInsertedCard();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->fingerprint, expected);
    }
}

} // namespace
} // namespace ombrel::test
