// The Change Page commands and the Jump Relative dialog over a reader that talks to the virtual
// reader in-process; the operation runs at once, as on an idle worker.
#include "ui/PageCommands.h"
#include "reader/ReaderFixture.h"
#include "res/StringTable.h"
#include "ui/JumpRelativeDialog.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace ombrel::ui {
namespace {

// Drives the page commands and their jump dialog against a virtual card and judges them by what
// the device received: the mode byte, the count and the current page. The fixture supplies the
// runner that the commands hand their operations to. It runs each one before returning, so a test
// can check the device right after a command or a click, with no event loop. Setting the refuse
// flag makes the runner turn operations down, which stands for a busy reader.
constexpr std::size_t kPageBytes = 131072;

class PageCommandsTest : public test::ReaderTest {
protected:
    void SetUp() override {
        connect();
        // Sixteen pages of zeros, 2097152 bytes, so the moves below, which reach page 10, stay on
        // the card.
        ASSERT_TRUE(device().insert(std::vector<Byte>(kPageBytes * 16, 0)));
        forget();
        commands = std::make_unique<PageCommands>(
            settings, user,
            [this](ops::Operation op, std::function<void()> done) {
                // A refused start returns before done is called, so ending the move is then left
                // to PageCommands.
                if (refuse)
                    return false;
                ops::runOperation(*reader, user, op);
                done();
                return true;
            },
            [this] { ++refreshes; });
        commands->setHelp([this](int context) { helpContexts.push_back(context); });
    }
    // Opening does not block: the dialog is up when run returns, and the count is typed in from
    // here. The result is null if no dialog opened, so callers assert it first.
    JumpRelativeDialog* openJump(const QString& count) {
        commands->run(str::kCmdJumpRelative, nullptr);
        JumpRelativeDialog* dialog = commands->jumpRelativeDialog();
        if (dialog)
            dialog->countField()->setText(count);
        return dialog;
    }
    static void press(QWidget* target, int key, bool autoRepeat = false) {
        // The event carries empty text, so a key sent to the count field types nothing and the
        // count stays as set.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &down);
    }
    static void release(QWidget* target, int key) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }

    MemorySettings settings;
    std::unique_ptr<PageCommands> commands;
    int refreshes = 0;
    bool refuse = false;
    std::vector<int> helpContexts;
};

TEST_F(PageCommandsTest, DirectCommandsMoveWithTheSettingAndRefreshTheCard) {
    settings.setInt("DatelFlag", 1);
    // The commands were built in SetUp, before the setting was written, so it has to be loaded
    // again.
    commands->loadSetting();
    commands->run(str::kCmdNextPage, nullptr);
    EXPECT_EQ(device().counters().lastChangePageMode, 0x01);
    EXPECT_EQ(device().currentPage(), 1);
    commands->run(str::kCmdFastBackward, nullptr);
    // 0xC1 is 0x01 for the multi-page setting, 0x40 for backward and 0x80 for the fast move, which
    // sends a count of 0.
    EXPECT_EQ(device().counters().lastChangePageMode, 0xC1);
    EXPECT_EQ(device().counters().lastChangePageCount, 0);
    EXPECT_EQ(refreshes, 2);

    commands->run(str::kCmdMultiPageCard, nullptr);
    EXPECT_FALSE(commands->MultiPageSetting());
    // The default of -1 tells a stored 0 from a setting never written.
    EXPECT_EQ(settings.getInt("DatelFlag", -1), 0);
    commands->run(str::kCmdPreviousPage, nullptr);
    // With the setting off, bit 0 is clear: 0x40 here, against 0x41 for the backward jump further
    // down.
    EXPECT_EQ(device().counters().lastChangePageMode, 0x40);
}

TEST_F(PageCommandsTest, AMoveRefusedWhileTheReaderIsBusyIsToldAndEnds) {
    refuse = true;
    bool done = false;
    commands->move(ops::PageMove{}, [&done] { done = true; });
    EXPECT_TRUE(done);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kReaderBusy));
    EXPECT_EQ(device().counters().changePages, 0);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PageCommandsTest, AFailedMoveTellsTheUserAndDoesNotRefresh) {
    vreader::Faults silent;
    silent.noAnswer = true;
    device().setFaults(silent);
    // Unlike a refused start, this operation runs and done is called, yet the card must not be
    // refreshed.
    commands->run(str::kCmdNextPage, nullptr);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, str::text(str::kChangePageFailed));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PageCommandsTest, JumpRelativeBackwardMovesByTheCountThenCloses) {
    commands->run(str::kCmdMultiPageCard, nullptr);
    commands->run(str::kCmdFastForward, nullptr); // page 10
    QPointer<JumpRelativeDialog> dialog = openJump("5");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Jump Relative");
    dialog->backwardButton()->click();
    EXPECT_EQ(device().counters().lastChangePageMode, 0x41);
    EXPECT_EQ(device().counters().lastChangePageCount, 5);
    EXPECT_EQ(device().currentPage(), 5);
    // One refresh for the fast forward and one for the jump; switching the setting adds none.
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PageCommandsTest, JumpRelativeRefusesCountsOutsideOneTo64AndSendsNothing) {
    for (const char* count : {"0", "65", "two", ""}) {
        QPointer<JumpRelativeDialog> dialog = openJump(count);
        ASSERT_TRUE(dialog);
        user.messages.clear();
        dialog->forwardButton()->click();
        EXPECT_EQ(device().counters().changePages, 0) << count;
        ASSERT_EQ(user.messages.size(), 1u) << count;
        EXPECT_EQ(user.messages[0].text, "Please enter an integer between 1 and 64.");
        EXPECT_TRUE(dialog->isVisible());
        // A refused count leaves the dialog open, so it is deleted here and the next count gets a
        // new one.
        delete dialog;
    }
}

TEST_F(PageCommandsTest, EnterMovesForwardOncePerPress) {
    QPointer<JumpRelativeDialog> dialog = openJump("x");
    ASSERT_TRUE(dialog);
    press(dialog->countField(), Qt::Key_Return); // refused: the count is no number
    // An auto-repeat of the held key must not bring a second message.
    press(dialog->countField(), Qt::Key_Return, true);
    EXPECT_EQ(user.messages.size(), 1u);
    release(dialog->countField(), Qt::Key_Return);

    dialog->countField()->setText("3");
    press(dialog->countField(), Qt::Key_A); // another key held: Enter waits for its release
    press(dialog->countField(), Qt::Key_Return);
    EXPECT_EQ(device().counters().changePages, 0);
    release(dialog->countField(), Qt::Key_A);
    press(dialog->countField(), Qt::Key_Enter);
    EXPECT_EQ(device().counters().changePages, 1);
    EXPECT_EQ(device().counters().lastChangePageMode, 0x00);
    EXPECT_EQ(device().currentPage(), 3);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PageCommandsTest, HelpOpensContext73AndARefusedStartStillClosesTheDialog) {
    QPointer<JumpRelativeDialog> dialog = openJump("2");
    ASSERT_TRUE(dialog);
    dialog->helpButton()->click();
    EXPECT_EQ(helpContexts, std::vector<int>{73});
    // Refused only after the dialog is open: a valid count closes it even when the move cannot
    // start, whereas a bad count keeps it open.
    refuse = true;
    dialog->forwardButton()->click();
    EXPECT_EQ(device().counters().changePages, 0);
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace ombrel::ui
