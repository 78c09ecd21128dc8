// The whole-card dialogs over an operation worker that talks to the virtual reader in-process,
// with the window's dispatcher and a scripted window user.
#include "app/QtUiDispatcher.h"
#include "history/SqliteHistoryStore.h"
#include "ops/CardHistory.h"
#include "ops/OperationWorker.h"
#include "platform/QtFileStore.h"
#include "platform/SettingsStore.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include "ui/BackupDialog.h"
#include "ui/DuplicateDialog.h"
#include "ui/ReformatDialog.h"
#include "ui/RestoreDialog.h"
#include "vreader/InProcessLine.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace ombrel::ui {
namespace {

// Gives a std::string, so that field texts compare directly with the string table's texts and with
// paths.
std::string textOf(const QLineEdit* field) {
    return field->text().toStdString();
}

class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        EXPECT_TRUE(device->insert(vreader::demoPlayStationCard()));
        auto clock = std::make_unique<vreader::VirtualClock>();
        auto line = std::make_unique<vreader::InProcessLine>(*device, *clock);
        worker =
            std::make_unique<ops::OperationWorker>(std::move(line), std::move(clock), 1, ui, user);
        worker->setPorts({vreader::InProcessLine::kDefaultPort});
        bool found = false;
        EXPECT_TRUE(worker->start([&found](ops::OperationContext& c) {
            found = c.reader.link().FindReader(protocol::kBaudIndex38400) && c.reader.InitReader();
            c.reader.setReaderState(found ? ReaderState::Found : ReaderState::NotFound);
        }));
        waitUntil([this] { return !worker->busy(); });
        EXPECT_TRUE(found);
    }
    ~DialogTest() override { ui.stop(); }

    // Runs the event loop until done() holds (at most a few seconds).
    bool waitUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        // Events are processed in slices of up to 10 ms instead of sleeping, because the dialogs
        // live on this thread and change only when its events are handled. The condition is tested
        // before the first slice, so one that already holds costs nothing.
        while (!done() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asked once more, so a condition met during the last slice still counts as success.
        return done();
    }

    // Duplicates the card in the reader onto target: Start, the target in when asked for, Start
    // again; the target then holds the source and the dialog, waiting for the next card, is
    // ended with Cancel. answer, when set, answers the question about the target's saves.
    void duplicateOnto(DuplicateDialog& dialog, const std::vector<Byte>& target,
                       std::optional<Answer> answer = std::nullopt) {
        const std::vector<Byte> source = device->image();
        dialog.show();
        dialog.startButton()->click();
        ASSERT_TRUE(waitUntil([&] { return dialog.stage() == ops::DuplicateStage::Waiting; }));
        ASSERT_TRUE(waitUntil(
            [&] { return textOf(dialog.firstLine()) == str::text(str::kInsertTargetCard); }));
        ASSERT_TRUE(device->insert(target));
        if (answer)
            user.answerNext(*answer);
        dialog.startButton()->click();
        ASSERT_TRUE(waitUntil(
            [&] { return textOf(dialog.firstLine()) == str::text(str::kDuplicationCompleted); }));
        ASSERT_TRUE(waitUntil([&] { return dialog.stage() == ops::DuplicateStage::Waiting; }));
        EXPECT_EQ(device->image(), source);
        dialog.cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
    }

    std::unique_ptr<vreader::VirtualReader> device =
        std::make_unique<vreader::VirtualReader>(vreader::ReaderKind::PlayStation);
    QtUiDispatcher ui;
    test::ScriptedUser user;
    // The Duplicate dialog's waiting loop pauses on virtual time.
    std::shared_ptr<Clock> pauses = std::make_shared<vreader::VirtualClock>();
    std::unique_ptr<ops::OperationWorker> worker;
    MemorySettings settings;
    QtFileStore files;
    test::TempDir dir;
};

TEST_F(DialogTest, CaptionsButtonsAndTheLogoBesideHelp) {
    BackupDialog backup(*worker, settings, user, files);
    RestoreDialog restore(*worker, settings, user, files);
    ReformatDialog reformat(*worker, user);
    DuplicateDialog duplicate(*worker, user, pauses);
    // The four dialogs are checked through their common base, so the loop covers what they share
    // and the lines after it what differs.
    const std::pair<OperationDialog*, const char*> dialogs[] = {
        {&backup, "Backup Memory Card"},
        {&restore, "Restore Memory Card"},
        {&reformat, "Re-Format Memory Card"},
        {&duplicate, "Duplicate Memory Card"},
    };
    for (auto [dialog, caption] : dialogs) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(dialog->windowTitle(), caption);
        EXPECT_EQ(dialog->startButton()->text(), "&Start");
        EXPECT_TRUE(dialog->startButton()->isDefault());
        EXPECT_EQ(dialog->cancelButton()->text(), "&Cancel");
        EXPECT_EQ(dialog->helpButton()->text(), "&Help");
        // The dialogs are never shown in this test, so isVisible() would be false for every child.
        // isHidden() tells a bar that was hidden on purpose.
        EXPECT_TRUE(dialog->progressBar()->isHidden());
        const QRect logo = dialog->logo()->geometry();
        EXPECT_EQ(logo.size(), QSize(118, 36));
        // Equal right edges mean that the logo lines up with the Help button, whatever their
        // widths are.
        EXPECT_EQ(logo.right(), dialog->helpButton()->geometry().right());
    }
    EXPECT_EQ(backup.browseButton()->text(), "&Browse ...");
    // The two limits differ by one, so a length shared by both dialogs would fail one of these
    // lines.
    EXPECT_EQ(backup.fileNameField()->maxLength(), 256);
    EXPECT_EQ(restore.fileNameField()->maxLength(), 255);
    EXPECT_EQ(textOf(duplicate.firstLine()), str::text(str::kInsertSourceCard));
    EXPECT_EQ(duplicate.secondLine()->toPlainText().toStdString(), str::text(str::kStartCopyHint));
    // Dialog units: a quarter of the average character width, an eighth of the height.
    const QFontMetrics metrics(backup.font());
    // The multiplication comes first because the division is whole-number. With an average width
    // of 7 this is 2037 / 4 = 509, while 7 / 4 first would give 1 and a width of 291. The height
    // works alike: 110 * 17 / 8 = 233.
    EXPECT_EQ(backup.width(), 291 * metrics.averageCharWidth() / 4);
    EXPECT_EQ(backup.height(), 110 * metrics.height() / 8);
}

// The templates' widths are for a narrower face than this desktop's: the texts still show whole.
TEST_F(DialogTest, LabelsAndTheActivityLineShowTheirTextsWhole) {
    BackupDialog backup(*worker, settings, user, files);
    RestoreDialog restore(*worker, settings, user, files);
    for (FileOperationDialog* dialog :
         std::initializer_list<FileOperationDialog*>{&backup, &restore}) {
        const QLabel* label = nullptr;
        // The label is found through its buddy, the field it gives the keyboard focus to. It stays
        // null if no label has the field as its buddy, which the ASSERT catches before it is used.
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (l->buddy() == dialog->fileNameField())
                label = l;
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        // A label made wide enough for its text must still end before the field begins.
        EXPECT_LT(label->geometry().right(), dialog->fileNameField()->geometry().left());
    }
    DuplicateDialog duplicate(*worker, user, pauses);
    const QLineEdit* activity = duplicate.activityLine();
    // Strictly wider than the text, since a line edit also needs room for its frame and margins.
    for (int id : {str::kReading, str::kWriting})
        EXPECT_GT(activity->width(),
                  activity->fontMetrics().horizontalAdvance(QString::fromUtf8(str::text(id))));
    // The bar sits between the activity line and the logo, so widening the activity line must not
    // push it into either.
    const QRect bar = duplicate.progressBar()->geometry();
    EXPECT_GT(bar.left(), activity->geometry().right());
    EXPECT_LT(bar.right(), duplicate.logo()->geometry().left());
}

TEST_F(DialogTest, BackupRegistersTheFileAndCloses) {
    // The path ends in "/" because the dialog forms the file name by joining the path and name
    // settings.
    settings.setString(settings::kDbPath, dir.path().string() + "/");
    settings.setString(settings::kDbName, "old.GME");
    BackupDialog dialog(*worker, settings, user, files);
    EXPECT_EQ(dialog.fileNameField()->text().toStdString(), dir.file("old.GME").string());
    int listings = 0;
    QObject::connect(&dialog, &OperationDialog::databaseFileChanged, [&] { ++listings; });
    dialog.show();
    // Typed without an extension: the file written and the name stored are both "new.GME".
    dialog.fileNameField()->setText(QString::fromStdString(dir.file("new").string()));
    dialog.startButton()->click();
    // click() runs its handler before returning, so the dialog is already running here. Its end is
    // seen only once waitUntil() handles events.
    EXPECT_TRUE(dialog.running());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
    EXPECT_FALSE(dialog.browseButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(settings.getString(settings::kDbName), "new.GME");
    EXPECT_EQ(settings.getString(settings::kDbPath), dir.path().string() + "/");
    // A card image takes 131072 bytes, so the file is 3904 bytes longer than the image alone.
    EXPECT_EQ(std::filesystem::file_size(dir.file("new.GME")), 134976u);
    // The operation's progress ran in the dialog, not in the window.
    EXPECT_TRUE(user.progress.empty());
}

// A card image restored goes onto the card, and the current database file stays what it was.
TEST_F(DialogTest, RestoreFromACardImageKeepsTheCurrentFile) {
    settings.setString(settings::kDbPath, dir.path().string() + "/");
    settings.setString(settings::kDbName, "old.GME");
    std::vector<Byte> card(131072, 0);
    card[0] = 'M';
    card[1] = 'C';
    for (std::size_t b = 1; b < 16; ++b)
        card[b * 128] = 0xA0;
    ASSERT_FALSE(files.commit(dir.file("card.mcr"), card));
    RestoreDialog dialog(*worker, settings, user, files);
    int listings = 0, refreshes = 0;
    QObject::connect(&dialog, &OperationDialog::databaseFileChanged, [&] { ++listings; });
    QObject::connect(&dialog, &OperationDialog::cardRefreshRequested, [&] { ++refreshes; });
    dialog.show();
    dialog.fileNameField()->setText(QString::fromStdString(dir.file("card.mcr").string()));
    user.answerNext(Answer::Ok);
    dialog.startButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(listings, 0);
    EXPECT_EQ(settings.getString(settings::kDbName), "old.GME");
    EXPECT_EQ(device->image()[128], 0xA0);
}

// A write the reader keeps answering with "failure" ends the format with its message in the
// window; the dialog closes and the card is read again.
TEST_F(DialogTest, ReformatStoppedByFailureAnswersIsToldAndRefreshesTheCard) {
    vreader::Faults faults;
    // Frame 20 is the one that keeps failing, and the same number is expected in the message at
    // the end.
    faults.failingWriteFrames = {20};
    device->setFaults(faults);
    ReformatDialog dialog(*worker, user);
    int refreshes = 0;
    QObject::connect(&dialog, &OperationDialog::cardRefreshRequested, [&] { ++refreshes; });
    // Queued before the click, because the question comes up while the operation runs.
    user.answerNext(Answer::Ok); // the demo card holds a format: the confirmation
    dialog.show();
    dialog.startButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The refresh is asked for although the format failed: frames may have been written before the
    // failure, so the listing can be out of date.
    EXPECT_EQ(refreshes, 1);
    // The first message is the confirmation and the second the failure.
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text, str::format(str::kReaderFailureAtFrame, "20"));
}

TEST_F(DialogTest, OpensAndStartsWhileAPollHoldsTheReader) {
    // The poll leaves the reader in a passing state while it runs; the dialog goes by the state
    // the last job left, and its operation follows the poll.
    std::atomic<bool> polling = false;
    // Both flags are atomic because the worker's thread and the test's thread share them.
    std::atomic<bool> release = false;
    ASSERT_TRUE(worker->poll([&](ops::OperationContext& c) {
        c.reader.setReaderState(ReaderState::NotFound);
        // Set after the state, so whoever sees this flag can rely on the reader being in its
        // passing NotFound state.
        polling = true;
        // A test that fails before the release still ends: closing the worker cancels.
        while (!release && !c.cancel.requested())
            std::this_thread::yield();
        c.reader.setReaderState(ReaderState::Found);
    }));
    // Without this wait the dialog could be built before the poll began, and the test would pass
    // without trying anything.
    ASSERT_TRUE(waitUntil([&] { return polling.load(); }));
    settings.setString(settings::kDbPath, dir.path().string() + "/");
    settings.setString(settings::kDbName, "card.GME");
    BackupDialog dialog(*worker, settings, user, files);
    EXPECT_EQ(textOf(dialog.fileNameField()), dir.file("card.GME").string());
    dialog.show();
    dialog.startButton()->click();
    EXPECT_TRUE(dialog.running());
    // Released only after the click, so the backup was started while the poll still held the
    // reader.
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No message means that the passing NotFound state was not taken for a missing reader.
    EXPECT_TRUE(user.messages.empty());
    std::error_code error;
    // With an error code, a missing file fails this comparison instead of throwing out of the
    // test.
    EXPECT_EQ(std::filesystem::file_size(dir.file("card.GME"), error), 134976u);
}

TEST_F(DialogTest, DuplicateWaitsForStartAndEndsWithCancel) {
    DuplicateDialog dialog(*worker, user, pauses);
    duplicateOnto(dialog, std::vector<Byte>(131072, 0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(user.messages.empty());
}


// "Keep a copy of the card first": on at first, remembered, and a format run with it keeps the
// whole card in the history; cleared, the next format keeps none.
TEST_F(DialogTest, ReformatKeepsACopyOfTheCardFirstWhileTheBoxIsChecked) {
    history::SqliteHistoryStore history(":memory:");
    const std::vector<Byte> card = device->image();
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        ReformatDialog dialog(*worker, user);
        dialog.offerCardCopy(history, settings, false);
        QCheckBox* box = dialog.cardCopyBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), keep); // as the previous pass left the setting
        EXPECT_TRUE(box->text().contains("adds about 38 s")) << box->text().toStdString();
        EXPECT_GE(dialog.height(), box->geometry().bottom());
        user.answerNext(Answer::Ok); // the format question
        dialog.show();
        dialog.startButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !dialog.running(); }));
        const history::HistoryRecord record = history.list().front();
        EXPECT_EQ(record.action, history::Action::Format);
        const auto kept = history.kept(record.id, history::kKeptBefore);
        EXPECT_EQ(kept.has_value(), keep);
        if (keep) {
            EXPECT_EQ(ops::keptWholeCard(*kept, CardMode::PlayStation), card);
            box->setChecked(false);
        }
        EXPECT_EQ(settings.getInt(settings::kKeepCardCopy, 1), 0);
    }
}


// Each card a Duplicate writes is a record of its own with the target card kept first, which
// the undo puts back on that card.
TEST_F(DialogTest, DuplicateKeepsEachTargetCardFirstAndItsUndoPutsItBack) {
    history::SqliteHistoryStore history(":memory:");
    const std::vector<Byte> source = device->image();
    DuplicateDialog dialog(*worker, user, pauses);
    dialog.offerCardCopy(history, settings, false);
    std::vector<Byte> target = source;
    target[5 * 8192 + 300] ^= 0x5A; // a byte of a save's data: another card with saves
    duplicateOnto(dialog, target, Answer::Ok); // the target holds saves: overwrite them
    if (HasFatalFailure())
        return;

    const history::HistoryRecord record = history.list().front();
    EXPECT_EQ(record.action, history::Action::Duplicate);
    EXPECT_EQ(record.state, history::RecordState::Done);
    EXPECT_EQ(ops::keptWholeCard(*history.kept(record.id, history::kKeptBefore),
                                 CardMode::PlayStation),
              target);
    history::StepOutcome outcome;
    user.setDefaultAnswer(Answer::Ok);
    ASSERT_TRUE(worker->start([&](ops::OperationContext& context) {
        outcome = ops::stepCardChange(history, context, record, false, false);
    }));
    ASSERT_TRUE(waitUntil([&] { return !worker->busy(); }));
    EXPECT_EQ(outcome.result, history::StepResult::Done) << outcome.text;
    EXPECT_EQ(device->image(), target);
}

} // namespace
} // namespace ombrel::ui
