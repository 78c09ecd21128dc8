/*
 * Runs operations on the worker against a virtual reader while the test's own thread plays the
 * window. start() and poll() hand an operation over. Its calls to the user come back as tasks for
 * the dispatcher, and they run only while the test serves them, so a test that waits without
 * serving would hold the worker up. The reader has to be detected before a transfer can read
 * frames. The tests then follow questions, cancel requests, closing, exceptions and poll steps
 * through this exchange.
 */
#include "ops/OperationWorker.h"
#include "RefreshFixture.h"
#include "app/QtUiDispatcher.h"
#include "ops/ReaderFrameSource.h"
#include "ops/ReaderSearch.h"
#include "support/QueueUiDispatcher.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <array>
#include <new>
#include <stdexcept>
#include <thread>

namespace ombrel::test {
namespace {

// The question falls in the middle of the run, with frames 0 to 11 read before it and 28 still to
// come, so a stop before, at or after it gives a different count.
constexpr int kFrames = 40;
constexpr int kQuestionAtFrame = 12;

// The window's side: a scripted user that notes the thread of every call and lets the test act
// in the middle of a question or a progress step, as a user clicking Cancel would.
class WindowUser : public ScriptedUser {
public:
    Answer showMessage(const Message& m) override {
        threads.push_back(std::this_thread::get_id());
        // Runs before the answer is given, so a cancel() made here is already set when the worker
        // gets its answer.
        if (onQuestion)
            onQuestion();
        return ScriptedUser::showMessage(m);
    }
    void setProgress(int value, int maximum) override {
        threads.push_back(std::this_thread::get_id());
        // Recorded before the hook runs, so the list already holds the step during which the test
        // cancels.
        ScriptedUser::setProgress(value, maximum);
        if (onProgress)
            onProgress(value);
    }

    // Has no lock, as the calls are expected on the window's thread alone. The tests compare each
    // id with their own.
    std::vector<std::thread::id> threads;
    std::function<void()> onQuestion;
    std::function<void(int)> onProgress;
};

// What the transfer-like operation did.
struct Transfer {
    // Counts frames that were read whole. The answer stays empty when the run ends before the
    // question.
    int framesRead = 0;
    bool cancelled = false;
    std::optional<Answer> answer;
};

// Reads kFrames frames with progress, asking a Retry/Cancel question before frame
// kQuestionAtFrame, and stops at the first frame after a cancel request.
ops::Operation transfer(Transfer& result) {
    // Holds a reference, so the Transfer must outlive the operation, and a test may read it only
    // once the operation has ended.
    return [&result](ops::OperationContext& context) {
        ops::ReaderFrameSource card(context.reader);
        std::array<Byte, 128> frame{};
        for (int i = 0; i < kFrames; ++i) {
            // Looked at once a frame, before the question and the read. A cancel that comes during
            // frame 12 therefore lets that frame finish and is seen at frame 13.
            if (context.cancel.requested()) {
                result.cancelled = true;
                return;
            }
            if (i == kQuestionAtFrame) {
                result.answer = context.user.showMessage(
                    Message{"Ombrel", "Go on?", Buttons::RetryCancel, MessageIcon::Question});
                // Answering Cancel ends the run without setting cancelled, which stands for a
                // cancel request alone. The tests can so tell the two ways of stopping apart.
                if (*result.answer != Answer::Retry)
                    return;
            }
            if (!card.readFrame(unsigned(i), frame))
                return;
            // Counted before the progress call, so a hook that sees value 20 finds framesRead at
            // 20 as well.
            ++result.framesRead;
            context.user.setProgress(i + 1, kFrames);
        }
    };
}

class OperationWorkerTest : public ::testing::Test {
protected:
    OperationWorkerTest() {
        auto clock = std::make_unique<vreader::VirtualClock>();
        // The line takes the clock by reference, so it is built before the clock's pointer is
        // moved into the worker. The move leaves the clock itself where it is, and the worker then
        // owns both.
        auto line = std::make_unique<vreader::InProcessLine>(*device, *clock);
        worker =
            std::make_unique<ops::OperationWorker>(std::move(line), std::move(clock), 1, ui, user);
        worker->setPorts({vreader::InProcessLine::kDefaultPort});
        worker->setBusyListener([this](bool busy) { busyChanges.push_back(busy); });
    }
    // Runs op as a command and serves the worker's calls until it is done.
    void runCommand(ops::Operation op) {
        bool done = false;
        // A failed ASSERT leaves only this helper, and the test that called it goes on. The local
        // flag is captured by reference, which holds because the helper waits for it before it
        // returns.
        ASSERT_TRUE(worker->start(std::move(op), [&] { done = true; }));
        ASSERT_TRUE(ui.runUntil([&] { return done; }));
    }
    void detect() {
        runCommand(
            [](ops::OperationContext& c) { EXPECT_TRUE(ops::detectReader(c.reader, c.user)); });
        ASSERT_EQ(worker->facts().readerState(), ReaderState::Found);
        // Detection is a command too and has reported busy and idle. Clearing the list lets each
        // test see the changes of its own commands only.
        busyChanges.clear();
    }

    std::unique_ptr<vreader::VirtualReader> device = demoDevice();
    QueueUiDispatcher ui;
    WindowUser user;
    std::vector<bool> busyChanges;
    // Declared last and so destroyed first, while the device, the dispatcher, the user and the
    // list of busy changes it works with still exist.
    std::unique_ptr<ops::OperationWorker> worker;
};

TEST_F(OperationWorkerTest, AQuestionIsAnsweredOnTheWindowsThreadAndACancelStopsAtTheNextFrame) {
    detect();
    Transfer result;
    user.answerNext(Answer::Retry);
    user.onQuestion = [&] {
        // While the question is open the reader is taken: no second command, no poll.
        EXPECT_TRUE(worker->busy());
        // Both calls must refuse at once. Queued instead, they would run after the transfer and
        // add to the busy changes checked at the end.
        EXPECT_FALSE(worker->start([](ops::OperationContext&) {}));
        EXPECT_FALSE(worker->poll([](ops::OperationContext&) {}));
        // The user answers Retry, then clicks Cancel before the next frame.
        worker->cancel();
    };
    runCommand(transfer(result));

    // Retry reads the frame the question was about; the cancel stops the frame after it.
    EXPECT_EQ(result.answer, Answer::Retry);
    EXPECT_TRUE(result.cancelled);
    // Frames 0 to 12 make 13. The device's own count agrees, so no frame was asked for after the
    // cancel and the detection read none.
    EXPECT_EQ(result.framesRead, kQuestionAtFrame + 1);
    EXPECT_EQ(device->counters().frameReads, kQuestionAtFrame + 1);
    ASSERT_EQ(user.progress.size(), std::size_t(kQuestionAtFrame + 1));
    EXPECT_EQ(user.progress.back(), (std::pair{kQuestionAtFrame + 1, kFrames}));
    for (std::thread::id id : user.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // One change each way: neither the open question nor the two refused calls may show up here.
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(worker->busy());
}

TEST_F(OperationWorkerTest, ACancelDuringProgressTakesEffectAtTheNextFrame) {
    detect();
    Transfer result;
    user.answerNext(Answer::Retry);
    user.onProgress = [&](int value) {
        // Value 20 is reported after frame 19. The request is seen at the top of frame 20, before
        // its read, which leaves 20 frames read.
        if (value == 20)
            worker->cancel();
    };
    runCommand(transfer(result));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.framesRead, 20);

    // The next command starts afresh, without the old cancel request.
    Transfer again;
    // Left in place, the hook would cancel the second run at 20 as well.
    user.onProgress = nullptr;
    user.answerNext(Answer::Retry);
    runCommand(transfer(again));
    EXPECT_FALSE(again.cancelled);
    EXPECT_EQ(again.framesRead, kFrames);
}

TEST_F(OperationWorkerTest, TheCardPanelsPollRunsOnTheWorkerAndPausesForCommands) {
    detect();
    ops::CardRefresh refresh;
    // The bracket tells the panel when a command begins and ends, which is what the check of
    // refresh.busy() further down relies on.
    worker->setBracket([&](bool busy) { refresh.setBusy(busy); });
    auto tick = [&] {
        bool done = false;
        ASSERT_TRUE(
            worker->poll(
                [&](ops::OperationContext& c) {
                    // The context belongs to this one step, so the refresh is given it anew before
                    // each tick.
                    refresh.useFor(c);
                    refresh.tick();
                },
                [&] { done = true; }));
        ASSERT_TRUE(ui.runUntil([&] { return done; }));
    };

    // The card is taken out between two steps. The tick then waits for its step to end, so the
    // listing can be read on this thread afterwards.
    device->remove();
    tick();
    EXPECT_EQ(ops::listingText(refresh.listing()), "Memory Card\n");
    EXPECT_EQ(user.statuses, std::vector<int>{status::kCardNotInserted});
    EXPECT_TRUE(busyChanges.empty()); // a poll step leaves the window's commands alone

    int busyDuringCommand = 0;
    runCommand([&](ops::OperationContext&) { busyDuringCommand = refresh.busy(); });
    // One busy mark while the command runs and none after it, so the bracket's calls are balanced
    // and the next tick can list the card.
    EXPECT_EQ(busyDuringCommand, 1);
    EXPECT_FALSE(refresh.busy());

    EXPECT_TRUE(device->insert(vreader::demoPlayStationCard()));
    tick();
    std::string demoCard;
    for (const std::string& line : kDemoCardLines)
        demoCard += line + '\n';
    EXPECT_EQ(ops::listingText(refresh.listing()), demoCard);
}

TEST_F(OperationWorkerTest, ClosingWithAQuestionOpenAnswersItNegativelyAndSwitchesTheReaderOff) {
    detect();
    Transfer result;
    bool asked = false;
    user.onQuestion = [&] { asked = true; };
    ASSERT_TRUE(worker->start(transfer(result)));
    // Serves tasks until 12 progress steps are in, for frames 0 to 11. The worker then goes on to
    // its question by itself.
    ASSERT_TRUE(ui.runUntil([&] { return user.progress.size() == std::size_t(kQuestionAtFrame); }));
    // The window never gets to the question: it closes while the worker waits for it.
    ASSERT_TRUE(ui.waitForTask());
    // Destroyed on the thread that should have answered. The worker must get an answer without the
    // dispatcher being served, or both threads would wait for each other.
    worker.reset();

    EXPECT_FALSE(asked);
    // For Retry and Cancel the negative answer is Cancel. It came from the closing and not from
    // the user, as asked is still false, and frame 12 was not read.
    EXPECT_EQ(result.answer, Answer::Cancel);
    EXPECT_EQ(result.framesRead, kQuestionAtFrame);
    EXPECT_EQ(device->counters().lastOnOffArgument, 0);
}

TEST_F(OperationWorkerTest, AnOperationThatThrowsEndsWithAMessageAndTheWorkerGoesOn) {
    detect();
    const struct {
        std::function<void()> fail;
        std::string text;
    } cases[] = {
        {[] { throw std::bad_alloc(); },
         "The operation was stopped: there was not enough memory to carry it on."},
        {[] { throw std::runtime_error("no such block"); },
         "The operation was stopped by an unexpected error:\nno such block"},
        {[] { throw 7; }, "The operation was stopped by an unexpected error:\n"},
    };
    for (const auto& c : cases) {
        user.messages.clear();
        user.progress.clear();
        user.cursorChanges.clear();
        busyChanges.clear();
        // Sets the cursor and the progress before failing, so that there is something to undo. The
        // operation cannot do that itself once it has thrown, so the worker has to restore the
        // cursor and set the progress to 0 of 0.
        runCommand([&](ops::OperationContext& context) {
            context.user.setBusyCursor(true);
            context.user.setProgress(3, kFrames);
            c.fail();
        });
        ASSERT_EQ(user.messages.size(), 1u) << c.text;
        EXPECT_EQ(user.messages[0].text, c.text);
        EXPECT_EQ(user.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(user.cursorChanges, (std::vector<bool>{true, false})) << c.text;
        EXPECT_EQ(user.progress.back(), (std::pair{0, 0})) << c.text;
        EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
        EXPECT_FALSE(worker->busy());
    }

    // A poll step that keeps failing is told about once.
    user.messages.clear();
    // The done callback must come even after a step that threw, or the wait below would not be
    // met. The three equal failures give one message, so a card panel polling again and again does
    // not flood the user.
    for (int i = 0; i < 3; ++i) {
        bool done = false;
        ASSERT_TRUE(worker->poll([](ops::OperationContext&) { throw std::bad_alloc(); },
                                 [&] { done = true; }));
        ASSERT_TRUE(ui.runUntil([&] { return done; }));
    }
    EXPECT_EQ(user.messages.size(), 1u);

    // The reader is still there for the next command.
    Transfer result;
    user.answerNext(Answer::Retry);
    runCommand(transfer(result));
    EXPECT_EQ(result.framesRead, kFrames);
}

TEST_F(OperationWorkerTest, TheQtDispatcherRunsTheWorkersCallsInTheEventLoop) {
    QtUiDispatcher qtUi;
    auto clock = std::make_unique<vreader::VirtualClock>();
    auto line = std::make_unique<vreader::InProcessLine>(*device, *clock);
    // A second worker on the same device, while the fixture's own stays idle. It is declared after
    // its dispatcher and so ends before it.
    ops::OperationWorker qtWorker(std::move(line), std::move(clock), 1, qtUi, user);
    qtWorker.setPorts({vreader::InProcessLine::kDefaultPort});

    bool done = false;
    Transfer result;
    user.answerNext(Answer::Retry);
    ASSERT_TRUE(qtWorker.start(
        [&](ops::OperationContext& c) {
            // This worker has not detected the reader yet, so one command does both. The inner
            // operation runs directly in the same context.
            EXPECT_TRUE(ops::detectReader(c.reader, c.user));
            transfer(result)(c);
        },
        [&] { done = true; }));
    // Bounded: a worker that never ends fails the test instead of holding it.
    QDeadlineTimer giveUp(std::chrono::seconds(20));
    while (!done && !giveUp.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done);
    EXPECT_EQ(result.framesRead, kFrames);
    // The one message is the transfer's question, so the detection told the user nothing.
    EXPECT_EQ(user.messages.size(), 1u);
    for (std::thread::id id : user.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

} // namespace
} // namespace ombrel::test
