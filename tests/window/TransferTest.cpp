// Single saves moved by the running window's Edit menu and keys, between database files and
// deleted and undeleted in them, on the virtual reader.
#include "ProgramFixture.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include "ui/SaveTransfers.h"
#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

constexpr int kWaitMs = 10000;

class TransferTest : public ProgramFixture {
protected:
    void SetUp() override {
        test::PsCard source;
        source.addSave({3, 5}, test::sjis("RIVER"));
        test::writeFile(m_dir.file("a.GME"), source.gmeFile({"", "", "three", "", "five"}));
        QtFileStore files;
        db::gme::CreateGmeFile(files, m_dir.file("b.GME"));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().at(0) != "Null"; }, kWaitMs));
    EXPECT_EQ(shownEntries().mid(0, 3), QStringList({"RIVER", "Last page of game  1", "Null"}));
    // Pasted into blocks 1 and 2: the header mirrors say so.
    const std::vector<Byte> pasted = bytesOf("b.GME");
    EXPECT_EQ(pasted[22], 0x51);
    EXPECT_EQ(pasted[23], 0x53);
    EXPECT_EQ(pasted[38], 1);
}

TEST_F(TransferTest, deleteInTheFileIsUndoneByUndeleteOnlyInThatFile) {
    const std::vector<Byte> before = bytesOf("a.GME");
    selectFileEntry(0);
    answers.push_back(Answer::Ok); // the delete question
    QTest::keyClick(&files(), Qt::Key_Delete);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().saveTransfers().UndeleteAvailable(); }, kWaitMs));
    EXPECT_EQ(messages.front().text, str::text(str::kDeleteInGmeFileQuestion));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().at(0) == "Null"; }, kWaitMs))
        << shownEntries().join("|").toStdString();
    EXPECT_NE(bytesOf("a.GME"), before);
    // The deleted save cannot be pasted.
    selectFileEntry(0);
    EXPECT_FALSE(enabled(str::kCmdPaste));
    choose(str::kCmdUndelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownEntries().at(0) == "RIVER"; }, kWaitMs));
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
}

} // namespace
} // namespace ombrel::app
