// Single saves moved by the running window's Edit menu and keys, between database files and
// deleted and undeleted in them, on the virtual reader.
#include "ProgramFixture.h"
#include "app/gui/WindowDialogs.h"
#include "pscard/PsCardFixture.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/DirectSaveDrag.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include "ui/RestoreDialog.h"
#include "ui/SaveTransfers.h"
#include "ui/TransferProgressDialog.h"
#include "vreader/VirtualReader.h"
#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

constexpr int kWaitMs = 10000;

// A file manager's folder that takes files by the X direct-save protocol, as the property of the
// drag's source window shows it.
struct FolderTarget : DirectSaveProperty {
    std::string offered;
    std::string written;
    void offer(const std::string& fileName) override { offered = fileName; }
    std::string target() override { return written; }
    void clear() override {}
};

class TransferTest : public ProgramFixture {
protected:
    void SetUp() override {
        test::PsCard source;
        source.addSave({3, 5}, test::sjis("RIVER"));
        test::writeFile(m_dir.file("a.GME"), source.gmeFile({"", "", "three", "", "five"}));
        QtFileStore files;
        EXPECT_EQ(db::gme::CreateGmeFile(files, m_dir.file("b.GME")), std::nullopt);
        runProgram(virtualReader(), "a.GME");
        // The card's first reading is over: the reader is free for the transfers.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const ui::PanelTree* card = window().cardPanel()->tree();
                return card->rootItem() && card->rootItem()->childCount() > 0;
            },
            kWaitMs));
        ASSERT_TRUE(waitForEntries());
    }
    ui::PanelTree& files() { return *window().filePanel()->tree(); }
    std::string messageTexts() {
        std::string all;
        for (const Message& m : messages)
            all += "\n[" + m.text + "]";
        return all;
    }
    ui::PanelTree& card() { return *window().cardPanel()->tree(); }
    QStringList cardEntries() { return card().childTexts(); }
    void selectCardEntry(int index) {
        card().setFocus();
        card().clearSelection(); // so that selecting the entry again makes the panel active
        card().setCurrentItem(card().rootItem()->child(index));
    }
    // Deletes the card's first save with the Del key, OK to the question; true once the card
    // lists without it.
    bool deleteFirstCardSave() {
        const QString title = cardEntries().value(0);
        selectCardEntry(0);
        answers.push_back(Answer::Ok); // the delete question
        QTest::keyClick(&card(), Qt::Key_Delete);
        return waitForCard([&] { return cardEntries().value(0) != title; });
    }
    // A file from the desktop dropped on the card panel, which takes it.
    void dropFileOnCard(const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget* viewport = card().viewport();
        const QPointF at = viewport->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    // A save dragged from the other panel, dropped onto entry `row` of tree.
    static void dropSave(ui::PanelTree& tree, const QByteArray& from, int row) {
        QMimeData mime;
        mime.setData(ui::PanelTree::kSaveMimeType, from);
        ASSERT_TRUE(
            tree.takeDrop(&mime, tree.visualItemRect(tree.rootItem()->child(row)).center()));
    }
    // Waits until the card is listed again after a transfer wrote it and the reader is free.
    bool waitForCard(const std::function<bool()>& shown) {
        return QTest::qWaitFor(
                   [&] { return !window().cardPanel()->tree()->rootItem() ? false : shown(); },
                   kWaitMs) &&
               QTest::qWaitFor([&] { return window().cardPanel()->cardReady(); }, kWaitMs);
    }
    bool waitForEntries() {
        return QTest::qWaitFor(
            [&] { return files().rootItem() && files().rootItem()->childCount() > 0; }, kWaitMs);
    }
    void selectFileEntry(int index) {
        files().setFocus();
        files().setCurrentItem(files().rootItem()->child(index));
    }
    bool enabled(int commandId) {
        emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
        return window().action(commandId)->isEnabled();
    }
    // Chooses an Edit item as the user does: it is enabled when the menu opens.
    void choose(int commandId) {
        ASSERT_TRUE(enabled(commandId)) << commandId;
        window().action(commandId)->trigger();
    }
    void useFile(const std::string& name) {
        m_settings.setString(settings::kDbName, name);
        window().listDatabaseFileAgain();
        ASSERT_TRUE(waitForEntries());
    }
    QStringList shownEntries() { return files().childTexts(); }
    std::vector<Byte> bytesOf(const std::string& name) { return test::readFile(m_dir.file(name)); }
};

TEST_F(TransferTest, aSaveCopiedFromOneFileIsPastedIntoAnother) {
    selectFileEntry(1); // the save's second block
    EXPECT_FALSE(enabled(str::kCmdPaste));
    answers.push_back(Answer::Ok); // the copy question
    choose(str::kCmdCopy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return enabled(str::kCmdPaste); }, kWaitMs));

    useFile("b.GME");
    selectFileEntry(6);
    answers.push_back(Answer::Ok); // the paste question
    choose(str::kCmdPaste);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().value(0) != "Null"; }, kWaitMs));
    EXPECT_EQ(shownEntries().mid(0, 3), QStringList({"RIVER", "Last page of game  1", "Null"}));
    EXPECT_EQ(window().statusText(), "Pasted \"RIVER\" into b.GME");
    // Pasted into blocks 1 and 2: the header mirrors say so.
    const std::vector<Byte> pasted = bytesOf("b.GME");
    EXPECT_EQ(pasted[22], 0x51);
    EXPECT_EQ(pasted[23], 0x53);
    EXPECT_EQ(pasted[38], 1);

    // The poll saying that the card is still ready leaves the line; news of the card replaces it.
    vreader::VirtualReader& device = *m_program->virtualReader();
    const int queries = device.counters().statusQueries;
    // Two polls' reports have reached the window once a third poll has asked.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.counters().statusQueries >= queries + 3; }, kWaitMs));
    EXPECT_EQ(window().statusText(), "Pasted \"RIVER\" into b.GME");
    device.remove();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window().statusText() ==
                   QString::fromUtf8(str::text(str::kStatusCardNotInserted));
        },
        kWaitMs))
        << window().statusText().toStdString();
}

TEST_F(TransferTest, deleteInTheFileIsUndoneByUndeleteOnlyInThatFile) {
    const std::vector<Byte> before = bytesOf("a.GME");
    selectFileEntry(0);
    answers.push_back(Answer::Ok); // the delete question
    QTest::keyClick(&files(), Qt::Key_Delete);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().saveTransfers().UndeleteAvailable(); }, kWaitMs));
    EXPECT_EQ(messages.front().text, str::text(str::kDeleteInGmeFileQuestion));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().value(0) == "Null"; }, kWaitMs))
        << shownEntries().join("|").toStdString();
    EXPECT_NE(bytesOf("a.GME"), before);
    // The deleted save cannot be pasted.
    selectFileEntry(0);
    EXPECT_FALSE(enabled(str::kCmdPaste));
    choose(str::kCmdUndelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().value(0) == "RIVER"; }, kWaitMs));
    EXPECT_EQ(bytesOf("a.GME"), before);
    EXPECT_FALSE(enabled(str::kCmdUndelete));

    // A second delete, then another file chosen: Undelete there is refused.
    selectFileEntry(0);
    answers.push_back(Answer::Ok);
    QTest::keyClick(&files(), Qt::Key_Delete);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().saveTransfers().UndeleteAvailable(); }, kWaitMs));
    const std::vector<Byte> other = bytesOf("b.GME");
    useFile("b.GME");
    selectFileEntry(0);
    messages.clear();
    choose(str::kCmdUndelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_NE(messages.back().text.find("a.GME"), std::string::npos) << messages.back().text;
    EXPECT_EQ(bytesOf("b.GME"), other);
    // The refusal kept the record: back in a.GME, Undelete brings the save back.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().saveTransfers().UndeleteAvailable(); }, kWaitMs));
    useFile("a.GME");
    selectFileEntry(0);
    choose(str::kCmdUndelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().value(0) == "RIVER"; }, kWaitMs));
    EXPECT_EQ(bytesOf("a.GME"), before);
}

TEST_F(TransferTest, aSaveDraggedFromTheCardToTheFileAndBackWhileTheCardLostIt) {
    const QStringList cardBefore = cardEntries();
    const QString title = cardBefore.at(0);
    useFile("b.GME");

    // Card to file: the dragged save is copied, then pasted onto the entry it was dropped on.
    selectCardEntry(0);
    dropSave(files(), "card", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().value(0) == title; }, kWaitMs))
        << shownEntries().join("|").toStdString();
    const auto* progress = window().findChild<ui::TransferProgressDialog*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->text().toStdString(), str::text(str::kProgressCopying));
    EXPECT_FALSE(progress->isVisible());
    // The bar of a whole-card command, which names nothing, does not bring it back.
    m_program->user().setProgress(1, 10);
    EXPECT_FALSE(progress->isVisible());
    // The status bar's percentage stands beside its bar, not under the bar's fill.
    const auto* percent = window().findChild<QLabel*>("progressPercent");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->text(), "10%");
    EXPECT_FALSE(window().findChild<QProgressBar*>("progress")->isTextVisible());
    m_program->user().setProgress(0, 0);
    EXPECT_TRUE(percent->isHidden());

    // Deleted on the card with the Del key, then brought back by a drag from the file.
    ASSERT_TRUE(waitForCard([] { return true; }));
    ASSERT_TRUE(deleteFirstCardSave()) << cardEntries().join("|").toStdString() << messageTexts();
    EXPECT_TRUE(window().saveTransfers().UndeleteAvailable());
    selectFileEntry(0);
    dropSave(card(), "file", 4); // onto a free block: into the card's free blocks
    ASSERT_TRUE(waitForCard([&] { return cardEntries() == cardBefore; }))
        << cardEntries().join("|").toStdString();
}

TEST_F(TransferTest, undeleteOnTheCardPutsBackWhatTheDeleteChanged) {
    const std::vector<Byte> before = m_program->virtualReader()->image();
    const QString title = cardEntries().value(0);
    ASSERT_TRUE(deleteFirstCardSave());
    EXPECT_NE(m_program->virtualReader()->image(), before);
    // Offered at once, though the card's new listing holds no selection.
    EXPECT_EQ(card().selectedItem(), nullptr);
    choose(str::kCmdUndelete);
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) == title; }));
    EXPECT_EQ(m_program->virtualReader()->image(), before);
    EXPECT_FALSE(enabled(str::kCmdUndelete));
    EXPECT_EQ(window().statusText(), "Undeleted \"" + title + "\" on the memory card");
}

// Edit > Undo names the delete it takes back, and Redo the delete again; both on the card.
TEST_F(TransferTest, editUndoAndRedoTakeADeleteOnTheCardBackAndAgain) {
    const std::vector<Byte> before = m_program->virtualReader()->image();
    const QString title = cardEntries().value(0);
    ASSERT_TRUE(deleteFirstCardSave());
    const std::vector<Byte> deleted = m_program->virtualReader()->image();

    auto* undo = window().findChild<QAction*>("actionHistoryUndo");
    auto* redo = window().findChild<QAction*>("actionHistoryRedo");
    ASSERT_TRUE(undo && redo);
    emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith("&Undo Delete of '")) << undo->text().toStdString();
    EXPECT_TRUE(undo->text().endsWith("' on the card")) << undo->text().toStdString();
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    answers.push_back(Answer::Ok); // the undo question
    undo->trigger();
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) == title; })) << messageTexts();
    EXPECT_EQ(m_program->virtualReader()->image(), before);

    emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
    ASSERT_TRUE(redo->isEnabled());
    EXPECT_TRUE(redo->text().startsWith("&Redo Delete of '")) << redo->text().toStdString();
    answers.push_back(Answer::Ok); // the redo question
    redo->trigger();
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) != title; })) << messageTexts();
    EXPECT_EQ(m_program->virtualReader()->image(), deleted);
}

TEST_F(TransferTest, aSaveDraggedOffTheCardOntoAFolderIsWrittenThereOnceRead) {
    auto folder = std::make_shared<FolderTarget>();
    window().cardPanel()->setDirectSave(folder);
    const std::filesystem::path out = m_dir.file("a star.mcs");
    // Drags the card's second entry (a save of three blocks) to the folder, which names
    // uri for it; gives the drag's answer.
    const auto dropOnFolder = [&](const std::string& uri) {
        selectCardEntry(1);
        std::unique_ptr<QMimeData> mime(card().dragDataOf(card().rootItem()->child(1)));
        QCoreApplication::processEvents();
        EXPECT_EQ(folder->offered, cardEntries().value(1).toStdString() + ".mcs");
        folder->written = uri;
        return mime->data(ui::DirectSaveMimeData::kFormat);
    };
    const std::string uri =
        QUrl::fromLocalFile(QString::fromStdString(out.string())).toString().toStdString();

    EXPECT_EQ(dropOnFolder(uri), "S");
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(out); }, kWaitMs));
    // The directory frame of the first block (frame 2), then the blocks in chain order: 2, 3, 5.
    const std::vector<Byte> image = m_program->virtualReader()->image();
    std::vector<Byte> mcs(image.begin() + 2 * 128, image.begin() + 3 * 128);
    for (const int block : {2, 3, 5})
        mcs.insert(mcs.end(), image.begin() + block * 8192, image.begin() + (block + 1) * 8192);
    EXPECT_EQ(bytesOf("a star.mcs"), mcs);
    EXPECT_FALSE(window().cardPanel()->hasPasteMark()); // the clipboard was not used
    EXPECT_TRUE(messages.empty()) << messageTexts();

    // The same file again: replaced only when the user says so.
    ASSERT_TRUE(waitForCard([] { return true; }));
    test::writeFile(out, std::vector<Byte>{1, 2, 3});
    answers.push_back(Answer::No);
    EXPECT_EQ(dropOnFolder(uri), "S");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages.back().text, str::format(str::kReplaceExistingFile, out.string()));
    ASSERT_TRUE(waitForCard([] { return true; }));
    EXPECT_EQ(bytesOf("a star.mcs"), std::vector<Byte>({1, 2, 3}));
    answers.push_back(Answer::Yes);
    EXPECT_EQ(dropOnFolder(uri), "S");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bytesOf("a star.mcs") == mcs; }, kWaitMs));

    // A place on another computer: the drag says it cannot, and the user is told.
    ASSERT_TRUE(waitForCard([] { return true; }));
    messages.clear();
    EXPECT_EQ(dropOnFolder("file://elsewhere/tmp/a.mcs"), "E");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages.back().text,
              str::format(str::kDesktopDropNotLocal, "file://elsewhere/tmp/a.mcs"));
}

TEST_F(TransferTest, aSaveFileFromTheDesktopDroppedOnTheCardGoesIntoFreeBlocks) {
    // The demo card pulled, and a card with no saves put in.
    m_program->virtualReader()->remove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card().shownText() == "Memory Card\n"; }, kWaitMs));
    test::PsCard blank;
    ASSERT_TRUE(m_program->virtualReader()->insert(blank.bytes));
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) == "Null"; }))
        << cardEntries().join("|").toStdString() << messageTexts();

    // A .mcs file: the save's directory frame, then its one block.
    test::PsCard source;
    source.addSave({1}, test::sjis("DESK"));
    std::vector<Byte> mcs(source.frame(1), source.frame(1) + 128);
    mcs.insert(mcs.end(), source.frame(64), source.frame(128));
    test::writeFile(m_dir.file("desk.mcs"), mcs);

    dropFileOnCard(QString::fromStdString(m_dir.file("desk.mcs").string()));
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) == "DESK"; }))
        << cardEntries().join("|").toStdString();
    EXPECT_FALSE(window().cardPanel()->hasPasteMark()); // the clipboard was not used
}

// A card image dropped on the card panel opens Restore with the image's name; its Start asks the
// question and writes the image's saves onto the card.
TEST_F(TransferTest, aCardImageDroppedOnTheCardOpensRestoreWithIt) {
    test::PsCard image;
    image.addSave({1}, test::sjis("IMAGE"));
    const QString path = QString::fromStdString(m_dir.file("whole.mcr").string());
    test::writeFile(m_dir.file("whole.mcr"), image.bytes);

    dropFileOnCard(path);
    ui::RestoreDialog* restore = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (restore = qobject_cast<ui::RestoreDialog*>(m_program->dialogs().current()));
        },
        kWaitMs))
        << messageTexts();
    EXPECT_EQ(restore->fileNameField()->text(), path);
    answers.push_back(Answer::Ok);
    restore->startButton()->click();
    ASSERT_TRUE(waitForCard([&] { return cardEntries().value(0) == "IMAGE"; }))
        << cardEntries().join("|").toStdString() << messageTexts();
    EXPECT_EQ(messages.front().text, str::text(str::kRestoreQuestionGme));
    // The current database file stays the one listed.
    EXPECT_EQ(window().filePanel()->tree()->rootItem()->text(0).toStdString(),
              m_dir.file("a.GME").string());
}

} // namespace
} // namespace ombrel::app
