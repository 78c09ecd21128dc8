// Copy, Paste and Delete offered alike by every route of the running window: the Edit menu, the
// panels' context menus, the keys (Ctrl+C, Ctrl+V, Del) and the command bar's Delete button.
#include "ProgramFixture.h"
#include "n64pak/PakFixture.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "ui/BarButton.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include "ui/SaveTransfers.h"
#include "vreader/VirtualReader.h"
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

constexpr int kWaitMs = 10000;

// Copy, Paste, Delete.
struct Offered {
    bool copy, paste, remove;
    bool operator==(const Offered&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Offered& o) {
    return out << "{copy " << o.copy << ", paste " << o.paste << ", delete " << o.remove << "}";
}

class EditRoutesTest : public ProgramFixture {
protected:
    // The reader is free, and the window has taken the end of the last command (the command
    // bar's Refresh button comes back then).
    bool readerFree() {
        return QTest::qWaitFor(
            [&] {
                return !m_program->work().busy() &&
                       window().commandBar()->button(ui::kRefreshSlot)->isEnabled();
            },
            kWaitMs);
    }
    bool waitUntilIdle() {
        return QTest::qWaitFor(
                   [&] {
                       const ui::PanelTree* card = window().cardPanel()->tree();
                       return card->rootItem() && card->rootItem()->childCount() > 0 &&
                              window().filePanel()->tree()->rootItem() &&
                              window().cardPanel()->cardReady();
                   },
                   kWaitMs) &&
               readerFree();
    }
    // Copies the card's entry `row` as the user does, answering OK.
    void copyFromCard(int row) {
        select(*window().cardPanel()->tree(), cardEntry(row));
        answers = {Answer::Ok};
        ctrl(Qt::Key_C);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window().cardPanel()->hasPasteMark(); }, kWaitMs));
        ASSERT_TRUE(readerFree());
    }
    void select(ui::PanelTree& tree, QTreeWidgetItem* item) {
        tree.setFocus();
        tree.clearSelection(); // selecting the item again makes its panel the active one
        tree.setCurrentItem(item);
    }

    Offered byEditMenu() {
        emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
        return {window().action(str::kCmdCopy)->isEnabled(),
                window().action(str::kCmdPaste)->isEnabled(),
                window().action(str::kCmdDelete)->isEnabled()};
    }
    Offered byContextMenu(bool onCard, QTreeWidgetItem* item) {
        const ui::EditOffer offer = onCard ? window().cardPanel()->menuOfferFor(item, true)
                                           : window().filePanel()->menuOfferFor(item);
        return {offer.copy, offer.paste, offer.remove};
    }
    // Whether a key asks its command's question (answered Cancel, so that nothing changes).
    // Copy and Paste ask at once; a delete asks from the command it starts.
    bool asks(const std::function<void()>& typeIt) {
        messages.clear();
        typeIt();
        QCoreApplication::processEvents();
        if (messages.empty() && m_program->work().busy()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
        }
        EXPECT_TRUE(readerFree());
        return !messages.empty();
    }
    void ctrl(Qt::Key letter) {
        QWindow* handle = window().windowHandle();
        QTest::keyPress(handle, Qt::Key_Control);
        QTest::keyPress(handle, letter, Qt::ControlModifier);
        QTest::keyRelease(handle, letter, Qt::ControlModifier);
        QTest::keyRelease(handle, Qt::Key_Control);
    }
    Offered byKeys(ui::PanelTree& tree) {
        return {asks([&] { ctrl(Qt::Key_C); }), asks([&] { ctrl(Qt::Key_V); }),
                asks([&] { QTest::keyClick(&tree, Qt::Key_Delete); })};
    }
    bool byCommandBar() { return window().commandBar()->button(ui::kDeleteSlot)->isEnabled(); }

    // Selects item and checks that every route offers what is expected.
    void expectEverywhere(bool onCard, QTreeWidgetItem* item, Offered expected,
                          const std::string& what) {
        ASSERT_NE(item, nullptr) << what;
        ui::PanelTree& tree =
            onCard ? *window().cardPanel()->tree() : *window().filePanel()->tree();
        select(tree, item);
        EXPECT_EQ(window().ActivePanel(),
                  onCard ? ui::MainWindow::kCardPanelActive : ui::MainWindow::kFilePanelActive)
            << what;
        // The selection the commands act on is drawn in the highlight, the other one in grey.
        const ui::PanelTree& other =
            onCard ? *window().filePanel()->tree() : *window().cardPanel()->tree();
        EXPECT_TRUE(tree.selectionActive()) << what;
        EXPECT_FALSE(other.selectionActive()) << what;
        EXPECT_NE(tree.palette().color(QPalette::Highlight),
                  other.palette().color(QPalette::Highlight))
            << what;
        EXPECT_EQ(byEditMenu(), expected) << what << ": Edit menu";
        EXPECT_EQ(byContextMenu(onCard, item), expected) << what << ": context menu";
        EXPECT_EQ(byCommandBar(), expected.remove) << what << ": command bar";
        EXPECT_EQ(byKeys(tree), expected) << what << ": keys";
    }

    QTreeWidgetItem* cardEntry(int row) {
        return window().cardPanel()->tree()->rootItem()->child(row);
    }
    QTreeWidgetItem* fileEntry(int row) {
        return window().filePanel()->tree()->rootItem()->child(row);
    }
};

TEST_F(EditRoutesTest, playStationItemsOfferTheSameOnEveryRoute) {
    test::PsCard card;
    card.addSave({1}, test::sjis("FILED"));
    test::writeFile(m_dir.file("one.GME"), card.gmeFile({"a note"}));
    runProgram(virtualReader(), "one.GME");
    ASSERT_TRUE(waitUntilIdle());
    ui::PanelTree& files = *window().filePanel()->tree();
    ASSERT_EQ(files.childTexts().value(0), "FILED");
    files.rootItem()->child(0)->setExpanded(true);

    constexpr Offered kSave{true, false, true}, kNone{false, false, false};
    const struct {
        const char* what;
        bool onCard;
        std::function<QTreeWidgetItem*()> item;
        Offered nothingCopied, copied;
    } cases[] = {
        {"card save", true, [&] { return cardEntry(0); }, kSave, {true, true, true}},
        {"card middle block", true, [&] { return cardEntry(2); }, kSave, {true, true, true}},
        {"card Null", true, [&] { return cardEntry(6); }, kNone, {false, true, false}},
        {"card root",
         true,
         [&] { return window().cardPanel()->tree()->rootItem(); },
         kNone,
         {false, true, false}},
        {"file save", false, [&] { return fileEntry(0); }, kSave, {true, true, true}},
        {"file Null", false, [&] { return fileEntry(1); }, kNone, {false, true, false}},
        {"file item", false, [&] { return files.rootItem(); }, kNone, {false, true, false}},
        {"file note line", false, [&] { return fileEntry(0)->child(0); }, kNone, kNone},
    };
    for (const bool copied : {false, true}) {
        if (copied)
            copyFromCard(0);
        for (const auto& c : cases)
            expectEverywhere(c.onCard, c.item(), copied ? c.copied : c.nothingCopied,
                             std::string(c.what) + (copied ? ", save copied" : ""));
    }

    // A paste chosen at the file item does its work: into the file's free blocks.
    select(files, files.rootItem());
    emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
    EXPECT_EQ(window().action(str::kCmdPaste)->text(), "&Paste 'GARDEN DIARY: DAY 12'\tCtrl+V");
    answers = {Answer::Ok};
    window().action(str::kCmdPaste)->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return files.childTexts().value(1) == "GARDEN DIARY: DAY 12"; }, kWaitMs))
        << files.shownText().toStdString();
}

TEST_F(EditRoutesTest, theN64TotalsLinesOfferNothingAndAnEmptyFileTakesAPasteAtItsItem) {
    std::vector<Byte> pak = vreader::demoN64Pak();
    test::writeFile(m_dir.file("pak.mpk"), pak);
    runProgram(virtualReader(m_dir.file("pak.mpk").string()));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_NE(window().filePanel()->tree()->totalsItem(), nullptr);
    const QString note = window().cardPanel()->tree()->childTexts().value(0);
    copyFromCard(0);
    constexpr Offered kNone{false, false, false};
    expectEverywhere(true, window().cardPanel()->tree()->totalsItem(), kNone, "card totals");
    expectEverywhere(false, window().filePanel()->tree()->totalsItem(), kNone, "file totals");
    expectEverywhere(false, window().filePanel()->tree()->rootItem(), {false, true, false},
                     "file item of an empty file");

    // What is offered there does its work. A note dragged off the pak and dropped on the empty
    // file's totals line goes into free pages, as one dropped on the file item would.
    ui::PanelTree& files = *window().filePanel()->tree();
    // A note's name, without its number and pages, which differ between the pak and the file.
    const auto nameOf = [](const QString& line) { return line.left(line.indexOf(" Game")); };
    const QString second = nameOf(window().cardPanel()->tree()->childTexts().value(1));
    select(*window().cardPanel()->tree(), cardEntry(1));
    QMimeData mime;
    mime.setData(ui::PanelTree::kSaveMimeType, "card");
    ASSERT_TRUE(files.takeDrop(&mime, files.visualItemRect(files.totalsItem()).center()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return nameOf(files.childTexts().value(0)) == second; }, kWaitMs))
        << files.shownText().toStdString();
    ASSERT_TRUE(readerFree());

    // The drop went through the clipboard: the first note is copied again, and pasted with
    // Ctrl+V at the file item.
    copyFromCard(0);
    select(files, files.rootItem());
    answers = {Answer::Ok};
    ctrl(Qt::Key_V);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameOf(files.childTexts().value(1)) == nameOf(note); },
                                kWaitMs))
        << files.shownText().toStdString();
}

TEST_F(EditRoutesTest, undeleteIsOfferedRightAfterADeleteWithNothingSelected) {
    test::PsCard card;
    card.addSave({1}, test::sjis("FILED"));
    test::writeFile(m_dir.file("one.GME"), card.gmeFile());
    runProgram(virtualReader(), "one.GME");
    ASSERT_TRUE(waitUntilIdle());
    ui::PanelTree& files = *window().filePanel()->tree();
    select(files, fileEntry(0));
    answers = {Answer::Ok};
    QTest::keyClick(&files, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.childTexts().value(0) == "Null"; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_program->work().busy(); }, kWaitMs));
    EXPECT_EQ(files.selectedItem(), nullptr); // the listing was built anew
    emit window().findChild<QMenu*>("menuEdit")->aboutToShow();
    ASSERT_TRUE(window().action(str::kCmdUndelete)->isEnabled());
    window().action(str::kCmdUndelete)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.childTexts().value(0) == "FILED"; }, kWaitMs));
}

} // namespace
} // namespace ombrel::app
