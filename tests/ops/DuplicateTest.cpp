/*
 * Runs ops::RunDuplicate on the virtual reader with the dialog replaced by a script. Once the
 * source is read, the operation waits for targets in waitPass; there the script plays the user by
 * changing the card and setting the shared stage, to Target for Start or to Ended for Cancel. The
 * tests then compare the outcome, the device's frame counters, the messages and the lines shown.
 */
#include "ops/Duplicate.h"
#include "WholeCardFixture.h"

namespace ombrel::test {
namespace {

// The dialog's side: records the lines and runs a script, one step per pass of the waiting loop.
class ScriptedView : public ops::DuplicateView {
public:
    void showInstructions(int first, int second) override { lines.push_back({first, second}); }
    void showActivity(int textId) override { activities.push_back(textId); }
    // Passes count from 1, so pass n runs script[n - 1]. An empty entry lets a pass go by, and
    // passes beyond the script do nothing, so a script whose duplication would keep waiting has to
    // end with pressCancel.
    void waitPass() override {
        ++passes;
        if (passes <= int(script.size()) && script[std::size_t(passes - 1)])
            script[std::size_t(passes - 1)]();
    }

    std::vector<std::pair<int, int>> lines;
    std::vector<int> activities;
    std::vector<std::function<void()>> script;
    int passes = 0;
};

class DuplicateTest : public WholeCardTest {
protected:
    ops::DuplicateOutcome duplicate() {
        auto c = context();
        return ops::RunDuplicate(c, view, stage);
    }
    // Puts a card in and presses Start.
    std::function<void()> target(std::vector<Byte> card) {
        // The card is captured by value because the script runs after target() has returned. It
        // goes in before the stage changes, so that Start is never seen with the old card still in
        // the reader.
        return [this, card] {
            EXPECT_TRUE(device().insert(card));
            stage = ops::DuplicateStage::Target;
        };
    }
    std::function<void()> pressCancel() {
        return [this] { stage = ops::DuplicateStage::Ended; };
    }

    ScriptedView view;
    // Shared by reference with the running duplication: the script writes it to give the user's
    // orders.
    std::atomic<ops::DuplicateStage> stage{ops::DuplicateStage::Idle};
};

TEST_F(DuplicateTest, TwoTargetsFromOneRead) {
    start();
    const std::vector<Byte> source = device().image();
    // Pass 1 offers a blank card, pass 2 does nothing, pass 3 offers an all-zero card and pass 4
    // cancels.
    view.script = {target(blankFormattedCard()), nullptr, target(std::vector<Byte>(131072, 0)),
                   pressCancel()};
    const ops::DuplicateOutcome outcome = duplicate();
    EXPECT_TRUE(outcome.sourceRead);
    EXPECT_EQ(outcome.targetsWritten, 2);
    EXPECT_EQ(device().image(), source);
    EXPECT_EQ(device().counters().frameWrites, 2 * 1024);
    EXPECT_TRUE(hooked.messages.empty()); // an empty and an unformatted target are not asked about
    EXPECT_EQ(view.lines, (std::vector<std::pair<int, int>>{
                              {str::kInsertTargetCard, str::kStartDuplicationHint},
                              {str::kDuplicationCompleted, str::kInsertAnotherTarget},
                              {str::kDuplicationCompleted, str::kInsertAnotherTarget}}));
    EXPECT_EQ(view.activities,
              (std::vector<int>{str::kReading, 0, str::kWriting, 0, str::kWriting, 0}));
}

TEST_F(DuplicateTest, ATargetWithSavesIsAskedAbout) {
    // PlayStation: Cancel goes back to waiting; N64: Cancel ends the duplication.
    for (bool n64 : {false, true}) {
        SCOPED_TRACE(n64 ? "N64" : "PlayStation");
        start(n64 ? vreader::ReaderKind::N64 : vreader::ReaderKind::PlayStation);
        // The second round needs fresh records and an Idle stage; otherwise the first round's
        // message and passes would be counted again.
        hooked = HookedUser{};
        view = ScriptedView{};
        stage = ops::DuplicateStage::Idle;
        const std::vector<Byte> withSaves = device().image();
        view.script = {target(withSaves), pressCancel()};
        const ops::DuplicateOutcome outcome = duplicate();
        EXPECT_EQ(outcome.targetsWritten, 0);
        EXPECT_EQ(device().counters().frameWrites, 0);
        EXPECT_EQ(texts(), std::vector<std::string>{text(str::kTargetHasGames)});
        EXPECT_EQ(hooked.messages[0].buttons, Buttons::OkCancel);
        // PlayStation needs pass 2 to press Cancel and shows instructions a second time; N64 ends
        // within pass 1 and never reaches that step.
        EXPECT_EQ(view.passes, n64 ? 1 : 2);
        EXPECT_EQ(view.lines.size(), n64 ? 1u : 2u);
    }
}

TEST_F(DuplicateTest, CancelWhileWaitingWritesNothing) {
    start();
    view.script = {pressCancel()};
    const ops::DuplicateOutcome outcome = duplicate();
    EXPECT_TRUE(outcome.sourceRead);
    EXPECT_EQ(outcome.targetsWritten, 0);
    EXPECT_EQ(device().counters().frameWrites, 0);
    // 16 frames to see whether the source has saves, then all 1024 of the card.
    EXPECT_EQ(device().counters().frameReads, 16 + 1024);
}

TEST_F(DuplicateTest, ASourceWithoutSavesIsNotRead) {
    start();
    EXPECT_TRUE(device().insert(blankFormattedCard()));
    // Reset after the insertion, so that the count covers duplicate() alone.
    device().resetCounters();
    const ops::DuplicateOutcome outcome = duplicate();
    EXPECT_FALSE(outcome.sourceRead);
    EXPECT_EQ(texts(), std::vector<std::string>{text(str::kNewCardEmpty)});
    EXPECT_EQ(device().counters().frameReads, 16);
}

TEST_F(DuplicateTest, RemovingTheCardWhileWaitingOnlyReportsIt) {
    start();
    view.script = {[this] { device().remove(); }, pressCancel()};
    EXPECT_EQ(duplicate().targetsWritten, 0);
    EXPECT_TRUE(hooked.messages.empty());
    EXPECT_EQ(hooked.statuses.back(), status::kCardNotInserted);
}

} // namespace
} // namespace ombrel::test
