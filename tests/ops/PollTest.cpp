#include "RefreshFixture.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"

namespace ombrel::test {
namespace {

const std::vector<std::string> kRootOnly = {"Memory Card"};

class PollTest : public RefreshTest {
protected:
    // A panel that shows the demo card, with what that cost forgotten.
    void startShowingTheCard(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation) {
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
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 0);
    refresh->setBusy(false);
    EXPECT_TRUE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);
}

TEST_F(PollTest, IconsAnimateOnlyOnPlayStationCardsInFullColour) {
    startShowingTheCard();
    refresh->setLowColourDisplay(true);
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);

    startShowingTheCard(vreader::ReaderKind::N64);
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(statusQueries(), 1);
}

TEST_F(PollTest, DeclinedUnusableCardStopsPollingUntilTheGateOpens) {
    startShowingTheCard();
    device().setStatusOverride(protocol::kStatusUnformatted);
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
    EXPECT_EQ(refresh->pollGate(), ops::PollGate::Open);
    refresh->tick();
    EXPECT_EQ(statusQueries(), 2);
}

TEST_F(PollTest, LostReaderIsToldOnceAndPollingEnds) {
    startShowingTheCard();
    vreader::Faults faults;
    faults.noAnswer = true;
    device().setFaults(faults);
    EXPECT_TRUE(refresh->tick());
    EXPECT_EQ(reader->readerState(), ReaderState::NotFound);
    EXPECT_EQ(user.statuses, std::vector<int>{status::kReaderNotFound});
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kReaderNotFound));
    EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);

    const int commands = device().counters().commands;
    EXPECT_FALSE(refresh->tick());
    EXPECT_EQ(device().counters().commands, commands);
    EXPECT_EQ(user.messages.size(), 1u);
}

} // namespace
} // namespace ombrel::test
