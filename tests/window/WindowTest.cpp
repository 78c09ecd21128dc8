#include "ProgramFixture.h"
#include "app/gui/AppCommands.h"
#include "app/gui/Program.h"
#include "app/gui/WindowDialogs.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "history/SqliteHistoryStore.h"
#include "history/Undo.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "ui/BackupDialog.h"
#include "ui/BarButton.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/FilePanel.h"
#include "ui/HelpContexts.h"
#include "ui/HelpWindow.h"
#include "ui/HistorySettingsDialog.h"
#include "ui/JumpRelativeDialog.h"
#include "ui/MainWindow.h"
#include "ui/OperationDialog.h"
#include "ui/PageCommands.h"
#include "ui/PanelTree.h"
#include "ui/SaveTransfers.h"
#include "ui/TransferProgressDialog.h"
#include "vreader/VirtualReader.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <fstream>
#include <future>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

// The limit in milliseconds for one wait. A wait ends as soon as its condition holds, so the full
// time is spent only when something fails.
constexpr int kWaitMs = 10000;

std::string textOf(int id) {
    return std::string(str::text(id));
}

// The waiting helpers give false when the time is up, so each test decides whether to go on
// (EXPECT) or stop (ASSERT).
class WindowTest : public ProgramFixture {
protected:
    // Starts the program on the virtual reader (or the options given) and waits until the card
    // panel has listed the card.
    Program& startProgram(ProgramOptions options = virtualReader()) {
        // Returns once the program has started, while the card is still to be read; a test that
        // needs the entries calls waitForCardListing() next. Settings that matter at the start
        // must be written before this call.
        runProgram(options);
        return *m_program;
    }
    bool waitForStatus(int textId) {
        const QString wanted = QString::fromUtf8(str::text(textId));
        return QTest::qWaitFor([&] { return window().statusText() == wanted; }, kWaitMs);
    }
    // Entries appear only after the card's first reading, so this is also the sign that the reader
    // has been found and used.
    bool waitForCardListing() {
        return QTest::qWaitFor(
            [&] { return !window().cardPanel()->tree()->childTexts().isEmpty(); }, kWaitMs);
    }
    // Looks through the whole list instead of its last message, so the answer does not depend on
    // what else was reported before or after.
    bool shown(int textId) const {
        for (const Message& m : messages)
            if (m.text == textOf(textId))
                return true;
        return false;
    }
    // The focus comes first, since the panel that has it counts as the active one for the Edit
    // commands. Call this only after the card is listed: the root item and its first child must
    // exist.
    void selectFirstCardEntry() {
        ui::PanelTree* tree = window().cardPanel()->tree();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    }
    // Opens a menu as the user would and returns it with its items' states updated.
    QMenu* openMenu(const char* objectName) {
        // Emitting the signal runs the update of the items without putting a popup on the screen.
        // The name must be that of an existing menu, as findChild() gives null for others.
        auto* menu = window().findChild<QMenu*>(objectName);
        emit menu->aboutToShow();
        return menu;
    }
};

TEST_F(WindowTest, startUpFindsTheReaderAndListsTheDemoCard) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    EXPECT_TRUE(waitForStatus(str::kStatusReaderWithCard));
    EXPECT_EQ(window().windowTitle(), "Ombrel");
    EXPECT_EQ(window().cardPanel()->tree()->topLevelItem(0)->text(0), "Memory Card");
    // Finding a reader with a card in it is reported in the status bar alone, without a message
    // box.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("DBase")));
}

TEST_F(WindowTest, withoutAReaderTheStatusBarAndAMessageSaySo) {
    ProgramOptions options;
    options.ports = {(m_dir.path() / "no-such-port").string()};
    startProgram(options);
    ASSERT_TRUE(waitForStatus(str::kStatusReaderNotFound));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(str::kReaderNotFound); }, kWaitMs));
    EXPECT_EQ(messages.front().caption, "Ombrel");
    EXPECT_EQ(messages.front().icon, MessageIcon::Error);
    EXPECT_EQ(messages.front().details.rfind("COM1 " + options.ports[0] + ": no such device", 0),
              0u)
        << messages.front().details;
}

TEST_F(WindowTest, theWindowTakesTheSizeOfItsScreensLayout) {
    startProgram();
    // The window is centred on its screen: for 1024 by 768, (1024 - 900) / 2 = 62 and (768 - 680)
    // / 2 = 44; for 800 by 600, (800 - 644) / 2 = 78 and (600 - 484) / 2 = 58. At 640 by 480 it
    // fills the screen from the corner.
    const struct {
        QSize screen;
        QRect window;
        bool compact;
    } cases[] = {{{1024, 768}, {62, 44, 900, 680}, false},
                 {{800, 600}, {78, 58, 644, 484}, true},
                 {{640, 480}, {0, 0, 640, 480}, true}};
    for (const auto& c : cases) {
        window().setScreenSizeOverride(c.screen);
        window().applyLayout();
        EXPECT_EQ(window().CompactLayout(), c.compact);
        // The layout's choice is known at once, but the window system may apply the new geometry
        // later, and the panel's width follows it; hence the waits here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().frameGeometry() == c.window; }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window().cardPanel()->width() == (c.compact ? 243 : 343); }, kWaitMs));
        EXPECT_EQ(window().commandBar()->height(), c.compact ? 92 : 136);
    }
}

TEST_F(WindowTest, statusCodesShowTheirTextsAndOthersEmptyThePane) {
    startProgram();
    window().showStatus(64);
    EXPECT_EQ(window().statusText().toStdString(), textOf(str::kStatusReaderWithCard));
    // A code without a text clears the pane instead of leaving the previous text, which would pass
    // for the present state. No event loop turns between setting and reading, so the card poll
    // does not get in between.
    window().showStatus(42);
    EXPECT_EQ(window().statusText(), "");
    window().showStatus(85);
    EXPECT_EQ(window().statusText().toStdString(), "Memory card not formatted");
}

TEST_F(WindowTest, menuTextsFollowTheTableAndThePlayStationMode) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    // The ids are plain numbers, so the table pins the numbering as well as the wording. Qt draws
    // what follows a tab in the shortcut column; the Index item has spaces instead, so its
    // Shift+F1 is part of the label.
    const struct {
        int id;
        const char* text;
    } items[] = {{32807, "&Backup"},
                 {32808, "&Restore"},
                 {32778, "&Duplicate"},
                 {32774, "Re-&Format"},
                 {32817, "&E-mail"},
                 {32816, "Refres&h"},
                 {32823, "&Next Page"},
                 {32827, "&Jump Relative"},
                 {32828, "&Used with Massive Memory Card 1440"},
                 {57665, "E&xit"},
                 {57634, "&Copy\tCtrl+C"},
                 {57637, "&Paste\tCtrl+V"},
                 {32780, "&Delete\tDel"},
                 {57643, "&Undelete"},
                 {57667, "&Contents"},
                 {57669, "&Index       Shift+F1"},
                 {57664, "&About Ombrel..."}};
    for (const auto& item : items)
        EXPECT_EQ(window().action(item.id)->text().toStdString(), item.text) << item.id;
    // These two items name the file type of the current mode, so they are read after the menu has
    // been opened and brought up to date.
    openMenu("menuDataFile");
    EXPECT_EQ(window().action(32822)->text(), "&Create new .GME file");
    EXPECT_EQ(window().action(32812)->text(), "&Select .GME file");
    openMenu("menuMemoryCard");
    EXPECT_TRUE(window().findChild<QMenu*>("menuChangePage")->isEnabled());
}

TEST_F(WindowTest, theWindowShowsTheProgramIconAndHelpIndexGetsItsPictureOnFirstShow) {
    startProgram();
    EXPECT_FALSE(window().windowIcon().isNull());
    QAction* index = window().action(str::kCmdHelpIndex);
    // The item has no picture until the Help menu is first about to show; opening it adds the
    // picture and must leave the text alone.
    EXPECT_TRUE(index->icon().isNull());
    openMenu("menuHelp");
    EXPECT_FALSE(index->icon().isNull());
    EXPECT_EQ(index->text(), "&Index       Shift+F1");
}

TEST_F(WindowTest, aHighlightedMenuItemShowsItsPromptUntilTheMenuCloses) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    auto prompt = [](int id) { return std::string(str::menuPrompt(id)); };
    auto pane = [&] { return window().statusText().toStdString(); };
    const std::string ready = textOf(str::kReady);
    const std::string cardReady = textOf(str::kStatusReaderWithCard);
    QMenu* help = window().findChild<QMenu*>("menuHelp");
    // Opened from the menu bar, then highlighted by the mouse and by the arrow keys.
    window().menuBar()->setActiveAction(help->menuAction());
    // The highlight and the keys are meant for a menu that is really on the screen, so the test
    // waits until it is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->setActiveAction(window().action(str::kCmdHelpIndex));
    EXPECT_EQ(pane(), prompt(str::kCmdHelpIndex));
    // Contents sits directly above Index, so one step up reaches it, and the pane must follow the
    // keyboard as it followed the mouse.
    QTest::keyClick(help, Qt::Key_Up);
    EXPECT_EQ(help->activeAction(), window().action(str::kCmdHelpContents));
    EXPECT_EQ(pane(), prompt(str::kCmdHelpContents));
    // The card poll keeps reporting; the prompt stays until the menu closes.
    window().showStatus(64);
    EXPECT_EQ(pane(), prompt(str::kCmdHelpContents));
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->isVisible(); }, kWaitMs));
    // The status reported while the menu was open was not lost: it takes the pane back when the
    // prompt goes.
    EXPECT_EQ(pane(), cardReady);

    // A menu opened on its own reaches the window only through the item's signal.
    help->popup(window().mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // hover() emits the action's signal without moving the menu's own highlight, which leaves the
    // signal as the only way to the pane.
    window().action(str::kCmdAbout)->hover();
    EXPECT_EQ(pane(), prompt(str::kCmdAbout));
    help->close();
    // "Ready", unless a poll came while the menu was open.
    EXPECT_TRUE(pane() == ready || pane() == cardReady) << pane();
}

TEST_F(WindowTest, editItemsAreEnabledForARealSelectionOnAReadyCard) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    ui::PanelTree* tree = window().cardPanel()->tree();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    openMenu("menuEdit");
    EXPECT_FALSE(window().action(57634)->isEnabled()); // the root is no real selection
    selectFirstCardEntry();
    openMenu("menuEdit");
    // Setting the focus is what made the card panel active; the Edit items are judged by the
    // selection in the active panel.
    EXPECT_EQ(window().ActivePanel(), ui::MainWindow::kCardPanelActive);
    EXPECT_TRUE(window().action(57634)->isEnabled());
    EXPECT_TRUE(window().action(32780)->isEnabled());
    EXPECT_FALSE(window().action(57637)->isEnabled()); // nothing copied
    EXPECT_FALSE(window().action(57643)->isEnabled()); // nothing deleted
    // Sets the mark directly in place of a real copy, so Paste can be checked without waiting for
    // the reader.
    window().cardPanel()->setPasteMark(true);
    openMenu("menuEdit");
    EXPECT_TRUE(window().action(57637)->isEnabled());

    // Without a card in the reader nothing on the card can be copied, once the poll saw it go.
    m_program->virtualReader()->remove();
    // The menu is opened anew at each check, because the item's state is worked out on opening and
    // the poll needs a moment to notice the missing card.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !openMenu("menuEdit")->actions().at(0)->isEnabled(); },
                                kWaitMs));
    // Paste goes gray as well, although the paste mark was set above.
    EXPECT_FALSE(window().action(57637)->isEnabled());

    // The file panel holds the selection: its file item alone is no real selection.
    window().filePanel()->tree()->setFocus();
    openMenu("menuEdit");
    EXPECT_EQ(window().ActivePanel(), ui::MainWindow::kFilePanelActive);
    EXPECT_FALSE(window().action(57634)->isEnabled());
}

TEST_F(WindowTest, n64ModeUsesTheN64TextsAndGraysThePageCommands) {
    // The pak image is 32 KB, that is 32768 bytes. The stream is a temporary, so the file is
    // complete and closed at the end of this statement, before the program opens it.
    std::ofstream(m_dir.file("pak.mpk"), std::ios::binary)
        .write(reinterpret_cast<const char*>(vreader::demoN64Pak().data()), 32768);
    startProgram(virtualReader(m_dir.file("pak.mpk").string()));
    ASSERT_TRUE(waitForCardListing());
    openMenu("menuDataFile");
    EXPECT_EQ(window().action(32822)->text(), "&Create new .N64 file");
    EXPECT_EQ(window().action(32812)->text(), "&Select .N64 file");
    openMenu("menuMemoryCard");
    // Only the page change is grayed here; other card commands, such as E-mail below, stay
    // available in this mode.
    EXPECT_FALSE(window().findChild<QMenu*>("menuChangePage")->isEnabled());
    EXPECT_TRUE(window().action(32817)->isEnabled());

    // Delete in the file panel asks the N64 form of its question.
    window().filePanel()->tree()->setFocus();
    // No answer is scripted, so the question is declined, and only its wording matters.
    window().action(32780)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages.back().text, textOf(str::kDeleteInN64FileQuestion));
}

// One key of a typed sequence: pressed or released, perhaps as an auto-repeat.
struct Stroke {
    bool press;
    Qt::Key key;
    bool repeat = false;
};

void type(QWindow* window, const std::vector<Stroke>& strokes) {
    bool ctrl = false;
    for (const Stroke& s : strokes) {
        if (s.key == Qt::Key_Control)
            ctrl = s.press;
        QKeyEvent event(s.press ? QEvent::KeyPress : QEvent::KeyRelease, s.key,
                        ctrl ? Qt::ControlModifier : Qt::NoModifier, QString(), s.repeat);
        QCoreApplication::sendEvent(window, &event);
    }
    QCoreApplication::processEvents();
}

TEST_F(WindowTest, ctrlCAndCtrlVRunOnceWhicheverKeyComesUpFirst) {
    test::PsCard card;
    card.addSave({2}, test::sjis("KEYS"));
    test::writeFile(m_dir.file("keys.GME"), card.gmeFile());
    runProgram(virtualReader(), "keys.GME");
    ASSERT_TRUE(waitForCardListing());
    ui::PanelTree* files = window().filePanel()->tree();
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rootItem()->childCount() > 0; }, kWaitMs));
    files->setFocus();
    files->setCurrentItem(files->rootItem()->child(0));
    QWindow* handle = window().windowHandle();
    constexpr Qt::Key Ctrl = Qt::Key_Control, C = Qt::Key_C, V = Qt::Key_V;

    // Each sequence is answered Cancel at the copy question, if it asks it.
    const struct {
        const char* what;
        std::vector<Stroke> keys;
        std::size_t questions;
    } cases[] = {
        {"C released first", {{true, Ctrl}, {true, C}, {false, C}, {false, Ctrl}}, 1},
        {"Ctrl released first", {{true, Ctrl}, {true, C}, {false, Ctrl}, {false, C}}, 1},
        {"C held down and repeating",
         {{true, Ctrl},
          {true, C},
          {false, C, true},
          {true, C, true},
          {false, C, true},
          {true, C, true},
          {false, C},
          {false, Ctrl}},
         1},
        {"C alone", {{true, C}, {false, C}}, 0},
        {"Ctrl up before C goes down", {{true, Ctrl}, {false, Ctrl}, {true, C}, {false, C}}, 0},
        {"Ctrl+V with nothing copied", {{true, Ctrl}, {true, V}, {false, Ctrl}, {false, V}}, 0},
    };
    for (const auto& c : cases) {
        messages.clear();
        type(handle, c.keys);
        QTest::qWait(20);
        EXPECT_EQ(messages.size(), c.questions) << c.what;
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].text, "Preparing for COPY operation .....?");
            EXPECT_EQ(messages[0].buttons, Buttons::OkCancel);
            EXPECT_TRUE(messages[0].negativeDefault);
        }
    }
    // Nothing is asked on the key press: the letter's release runs the command.
    messages.clear();
    type(handle, {{true, Ctrl}, {true, C}});
    EXPECT_TRUE(messages.empty());
    type(handle, {{false, Ctrl}});
    EXPECT_TRUE(messages.empty());
    answers.push_back(Answer::Ok);
    type(handle, {{false, C}});
    // The paste mark follows the clipboard once the copy has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().filePanel()->hasPasteMark(); }, kWaitMs));
    EXPECT_EQ(messages.size(), 1u);

    // Ctrl+V typed as xdotool types it asks the paste question.
    messages.clear();
    type(handle, {{true, Ctrl}, {true, V}, {false, Ctrl}, {false, V}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages[0].text, textOf(str::kPasteQuestion));
}

TEST_F(WindowTest, shiftF1StartsHelpPickModeAndEscEndsIt) {
    startProgram();
    ASSERT_TRUE(waitForCardListing()); // the card mode picks the help context
    QWindow* handle = window().windowHandle();
    QTest::keyPress(handle, Qt::Key_Shift);
    QTest::keyPress(handle, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(window().HelpPickMode());
    QTest::keyRelease(handle, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyPress(handle, Qt::Key_Escape);
    EXPECT_FALSE(window().HelpPickMode());

    // A pick for the window itself keeps the mode for the pane picked next.
    window().startHelpPickMode();
    // Here 128 stands for the window itself, which still leaves a pane to be picked, so the mode
    // goes on.
    window().winHelp(128);
    EXPECT_TRUE(window().HelpPickMode());
    window().winHelp(32812);
    EXPECT_FALSE(window().HelpPickMode());
    ASSERT_NE(window().helpWindow(), nullptr);
    // With a PlayStation card, the item 32812 (Select .GME file) leads to help context 65.
    EXPECT_EQ(window().helpWindow()->currentContext(), 65);
}

// Shift+F1 on any item of the menu bar opens a section that the help page has.
TEST_F(WindowTest, everyMenuItemHasAHelpSection) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    window().winHelp(ui::help::kContents); // makes the help window, which loads the page
    QFile page(":/help/ombrel-help.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    std::vector<QMenu*> menus;
    for (QAction* bar : window().menuBar()->actions())
        if (bar->menu())
            menus.push_back(bar->menu());
    int items = 0;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        for (QAction* item : menus[m]->actions()) {
            if (item->isSeparator())
                continue;
            if (item->menu()) {
                menus.push_back(item->menu());
                continue;
            }
            SCOPED_TRACE(item->text().toStdString());
            ++items;
            ASSERT_TRUE(item->data().isValid());
            const int context = ui::helpContextFor(item->data().toInt(), CardMode::PlayStation);
            EXPECT_TRUE(html.contains(QStringLiteral("name=\"c%1\"").arg(context))) << context;
        }
    }
    EXPECT_GT(items, 0);
}

TEST_F(WindowTest, aboutBoxShowsFirmwareAndProgramVersions) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    window().action(57664)->trigger();
    QDialog* about = nullptr;
    // The box may come up only after trigger() has returned, so it is looked for repeatedly. The
    // condition also stores the pointer, which stays null if the time runs out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (about = window().findChild<QDialog*>("aboutBox")); },
                                kWaitMs));
    EXPECT_EQ(about->windowTitle(), "About Ombrel");
    EXPECT_EQ(about->findChild<QLineEdit*>("firmwareVersion")->text(), "1.10");
    EXPECT_EQ(about->findChild<QLineEdit*>("programVersion")->text(), "1.10.950");
    about->close();
}

TEST_F(WindowTest, wholeCardCommandsCheckForACardFirst) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    std::vector<int> dialogs;
    m_program->commands().setDialogOpener(
        [&](int id, const QString&) { dialogs.push_back(id); });
    m_program->virtualReader()->remove();
    window().action(32807)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, textOf(str::kNoCardSony));
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(WindowTest, theWindowStaysLiveWhileACommandHoldsTheReaderAndRefusesASecondOne) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    std::vector<int> dialogs;
    m_program->commands().setDialogOpener(
        [&](int id, const QString&) { dialogs.push_back(id); });

    // A command that holds the reader until the test lets it go, as a reader that keeps the line
    // busy would.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool ended = false;
    ASSERT_TRUE(m_program->work().start([released](ops::OperationContext&) { released.wait(); },
                                        [&ended] { ended = true; }));
    EXPECT_TRUE(m_program->work().busy());

    // The event loop keeps running: a timer fires, and a repaint is done.
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, kWaitMs));
    window().repaint();

    // What needs the reader is grayed, in the menu and on the command bar, and refused with a
    // word meanwhile; the rest still works.
    openMenu("menuMemoryCard");
    EXPECT_FALSE(window().action(32807)->isEnabled());
    EXPECT_FALSE(window().action(32816)->isEnabled());
    EXPECT_TRUE(window().action(57665)->isEnabled());
    EXPECT_FALSE(window().commandBar()->button(0)->isEnabled());
    EXPECT_FALSE(window().commandBar()->button(ui::kRefreshSlot)->isEnabled());
    EXPECT_TRUE(window().commandBar()->button(ui::kExitSlot)->isEnabled());
    m_program->commands().run(32807);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, textOf(str::kReaderBusy));
    messages.clear();
    EXPECT_FALSE(m_program->work().start([](ops::OperationContext&) {}));
    window().action(57664)->trigger(); // About needs no reader
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().findChild<QDialog*>("aboutBox"); }, kWaitMs));

    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));
    EXPECT_TRUE(window().action(32807)->isEnabled());
    EXPECT_TRUE(window().commandBar()->button(0)->isEnabled());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(messages.empty());
    m_program->commands().run(32807); // idle again: the check runs and the dialog opens
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs == std::vector<int>{32807}; }, kWaitMs));
}

// The dialog a command opened from the window, once it is up.
ui::OperationDialog* openedDialog(Program& program) {
    QDialog* dialog = nullptr;
    // Gives null when no dialog appears in time, and the cast below gives null for a dialog of
    // another kind, so callers check the result before using it.
    if (!QTest::qWaitFor([&] { return (dialog = program.dialogs().current()) != nullptr; },
                         kWaitMs))
        return nullptr;
    return qobject_cast<ui::OperationDialog*>(dialog);
}

TEST_F(WindowTest, eachMemoryCardCommandOpensItsDialog) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    const std::pair<int, const char*> commands[] = {{32807, "Backup Memory Card"},
                                                    {32808, "Restore Memory Card"},
                                                    {32778, "Duplicate Memory Card"},
                                                    {32774, "Re-Format Memory Card"},
                                                    {32817, "E-mail"}};
    for (auto [id, caption] : commands) {
        SCOPED_TRACE(caption);
        window().action(id)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_program->dialogs().current(); }, kWaitMs));
        QDialog* dialog = m_program->dialogs().current();
        // Only the beginning is compared, which leaves the title free to say more after the
        // command's name.
        EXPECT_TRUE(dialog->windowTitle().startsWith(caption));
        EXPECT_EQ(dialog->parentWidget(), &window());
        dialog->reject();
        // The old dialog must be gone before the next round, whose wait for a current dialog would
        // otherwise be met by this one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_program->dialogs().current(); }, kWaitMs));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, backupReformatAndRestoreFromTheWindowReachTheCardAndTheFilePanel) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    // Every question is answered yes (a failing frame is not retried).
    m_program->user().setPresenter([this](const Message& m) {
        // This presenter replaces the fixture's, so the scripted answers play no part in this
        // test.
        messages.push_back(m);
        return m.buttons == Buttons::RetryCancel ? Answer::Cancel : positiveAnswer(m.buttons);
    });
    vreader::VirtualReader& card = *m_program->virtualReader();
    const std::vector<Byte> demo = card.image();
    // The directory is made of 128-byte frames, and frame 0 is the card's header, so the entry of
    // block 1 starts at byte 128. Its first byte is 0x51 when a save starts in that block and 0xA0
    // when the block is free.
    constexpr std::size_t kFirstDirectoryEntry = 128; // frame 1
    ASSERT_EQ(demo[kFirstDirectoryEntry], 0x51);      // a save begins in block 1
    // Runs a command whose dialog needs nothing but its start button. It gives false if the item
    // stays gray, no dialog comes up or the operation does not end in time; true says that the
    // operation ended, not that it succeeded, so the card is checked afterwards.
    const auto runDialog = [&](int commandId) {
        // The card panel's refresh after the last operation holds the reader for a moment.
        if (!QTest::qWaitFor([&] { return window().action(commandId)->isEnabled(); }, kWaitMs))
            return false;
        window().action(commandId)->trigger();
        ui::OperationDialog* dialog = openedDialog(*m_program);
        if (!dialog)
            return false;
        dialog->startButton()->click();
        // The dialog may close itself or stay open when it is done. Whether one is current is
        // asked first, so running() is not called on a dialog that has already gone.
        return QTest::qWaitFor(
            [&] { return !m_program->dialogs().current() || !dialog->running(); }, kWaitMs);
    };

    // Backup into a new file: the file holds the card and becomes the file panel's file.
    const std::string backup = m_dir.file("window.GME").string();
    // Backup does not go through runDialog(), because the file name has to be filled in before the
    // start.
    window().action(32807)->trigger();
    auto* backupDialog = qobject_cast<ui::BackupDialog*>(openedDialog(*m_program));
    ASSERT_NE(backupDialog, nullptr);
    backupDialog->fileNameField()->setText(QString::fromStdString(backup));
    backupDialog->startButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_program->dialogs().current(); }, kWaitMs));
    // The card's 128 KB are 131072 bytes, and the header of a .GME file adds 3904: 134976
    // together.
    EXPECT_EQ(std::filesystem::file_size(backup), 134976u);
    EXPECT_EQ(m_settings.getString(settings::kDbName), "window.GME");
    // The file panel is awaited, as it may be listed again only after the dialog has closed; its
    // root item shows the full path.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window().filePanel()->tree()->topLevelItem(0)->text(0).toStdString() == backup;
        },
        kWaitMs));

    // Re-format empties the directory.
    ASSERT_TRUE(runDialog(32774));
    EXPECT_EQ(card.image()[kFirstDirectoryEntry], 0xA0);
    // A dialog still open after the operation is closed by hand, so that openedDialog() finds the
    // one of the restore next.
    if (QDialog* open = m_program->dialogs().current())
        open->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_program->dialogs().current(); }, kWaitMs));

    // Restore from the backup puts the saves back, and the card panel lists them again.
    ASSERT_TRUE(runDialog(32808));
    EXPECT_EQ(card.image()[kFirstDirectoryEntry], 0x51);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window().cardPanel()->tree()->childTexts().size() > 1; }, kWaitMs));
}

TEST_F(WindowTest, theChangePageMenuFollowsTheLastStatusAndTheStoredSetting) {
    m_settings.setInt(settings::kDatelFlag, 1);
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window().pageCommands().MultiPageSetting(); }, kWaitMs));
    openMenu("menuChangePage");
    EXPECT_TRUE(window().action(str::kCmdNextPage)->isEnabled());
    EXPECT_TRUE(window().action(str::kCmdJumpRelative)->isEnabled());
    EXPECT_TRUE(window().action(str::kCmdMultiPageCard)->isChecked());

    window().action(str::kCmdMultiPageCard)->trigger();
    openMenu("menuChangePage");
    EXPECT_FALSE(window().action(str::kCmdMultiPageCard)->isChecked());
    EXPECT_EQ(m_settings.getInt(settings::kDatelFlag, -1), 0);

    // Once the poll saw the card go, the moves are grayed.
    m_program->virtualReader()->remove();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            openMenu("menuChangePage");
            return !window().action(str::kCmdNextPage)->isEnabled();
        },
        kWaitMs));
    EXPECT_TRUE(window().action(str::kCmdMultiPageCard)->isEnabled());
}

TEST_F(WindowTest, theReadBackItemFollowsAndStoresItsSetting) {
    m_settings.setInt(settings::kVerifyWrites, 0);
    startProgram();
    auto* item = window().findChild<QAction*>("actionReadBack");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(m_settings.getInt(settings::kVerifyWrites, -1), 1);
}

TEST_F(WindowTest, thePageCommandsListTheSavesOfThePageTheCardMovedTo) {
    // The demo card of --virtual: three pages, each with saves of its own.
    m_settings.setInt(settings::kDatelFlag, 1);
    startProgram(virtualReader());
    const auto listed = [&](const char* title) {
        return QTest::qWaitFor(
            [&] {
                const QStringList texts = window().cardPanel()->tree()->childTexts();
                return !texts.isEmpty() && texts.front() == title;
            },
            kWaitMs);
    };
    // A menu item is chosen once the poll has seen the card ready.
    const auto choose = [&](int commandId) {
        QAction* item = window().action(commandId);
        const bool enabled = QTest::qWaitFor(
            [&] {
                openMenu("menuChangePage");
                return item->isEnabled();
            },
            kWaitMs);
        item->trigger();
        return enabled;
    };
    const auto jump = [&](const char* count, bool forward) {
        if (!choose(str::kCmdJumpRelative))
            return false;
        ui::JumpRelativeDialog* dialog = window().pageCommands().jumpRelativeDialog();
        if (!dialog)
            return false;
        dialog->countField()->setText(count);
        (forward ? dialog->forwardButton() : dialog->backwardButton())->click();
        return true;
    };
    ASSERT_TRUE(listed("GARDEN DIARY: DAY 12"));
    vreader::VirtualReader& device = *m_program->virtualReader();
    // The status bar's page pane: shown once the card has been moved.
    const auto* page = window().findChild<QLabel*>("cardPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isHidden());

    ASSERT_TRUE(choose(str::kCmdNextPage));
    EXPECT_TRUE(listed("MOON BASE - PAGE 2"));
    EXPECT_EQ(device.currentPage(), 1);
    EXPECT_EQ(device.counters().lastChangePageMode, 0x01);
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->text(), "Page 2");

    ASSERT_TRUE(jump("1", true));
    EXPECT_TRUE(listed("PUZZLE BOX 9 - PAGE 3"));
    EXPECT_EQ(device.counters().lastChangePageCount, 1);
    EXPECT_EQ(page->text(), "Page 3");

    ASSERT_TRUE(jump("2", false));
    EXPECT_TRUE(listed("GARDEN DIARY: DAY 12"));
    EXPECT_EQ(device.counters().lastChangePageMode, 0x41);
    EXPECT_EQ(device.counters().lastChangePageCount, 2);
    EXPECT_EQ(device.currentPage(), 0);
    EXPECT_EQ(page->text(), "Page 1");
    EXPECT_TRUE(messages.empty());

    // Another card: its page is not known until it is moved.
    device.remove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isHidden(); }, kWaitMs));
}

TEST_F(WindowTest, shutdownSwitchesTheReaderOffOnTheWorkerAndClosesThePort) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    vreader::VirtualReader& device = *m_program->virtualReader();
    ASSERT_NE(device.counters().lastOnOffArgument, 0);
    m_program->worker().stop();
    EXPECT_EQ(device.counters().lastOnOffArgument, 0);
    EXPECT_FALSE(m_program->worker().facts().portOpen());
    // Nothing more reaches the reader, and the window's commands are refused.
    EXPECT_FALSE(m_program->work().start([](ops::OperationContext&) {}));
}

TEST_F(WindowTest, selectFileAndCreateNewFileWriteTheSettings) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    QString chosen;
    ui::FileChoice asked;
    // Stands in for the file dialog: it records what was asked and returns chosen. The variable is
    // held by reference, so a new value assigned to it is the answer to the next request.
    window().fileChooser().answerWith([&](const ui::FileChoice& choice) {
        asked = choice;
        return chosen;
    });

    chosen = QString::fromStdString(m_dir.file("backup1.GME").string());
    window().action(32822)->trigger();
    EXPECT_EQ(asked.title, "Select .GME file");
    EXPECT_EQ(asked.filter, "Ombrel database file (*.GME)");
    EXPECT_EQ(asked.defaultSuffix, "GME");
    // A new file has its full size from the start, the same 134976 bytes as a backup, though it
    // holds no saves yet.
    EXPECT_EQ(std::filesystem::file_size(m_dir.file("backup1.GME")), 134976u);
    EXPECT_EQ(m_settings.getString(settings::kDbPath), m_dir.path().string() + "/");
    EXPECT_EQ(m_settings.getString(settings::kDbName), "backup1.GME");
    EXPECT_EQ(window().filePanel()->tree()->topLevelItem(0)->text(0), chosen);

    // An existing file is never overwritten.
    window().action(32822)->trigger();
    // The name just created is chosen again. The single message also shows that the first creation
    // went through in silence.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              chosen.toStdString() + " already exists.\nPlease input another filename.");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);

    chosen = QString::fromStdString(m_dir.file("other.gme").string());
    window().action(32812)->trigger();
    // The name is stored as chosen, with its extension in small letters.
    EXPECT_EQ(m_settings.getString(settings::kDbName), "other.gme");
    // Selecting only makes the name current; a file that does not exist yet is not created by it.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("other.gme")));

    // Cancelling the chooser changes nothing.
    chosen.clear();
    // An empty name from the chooser means that it was cancelled, so the previous choice stays.
    window().action(32812)->trigger();
    EXPECT_EQ(m_settings.getString(settings::kDbName), "other.gme");
}

TEST_F(WindowTest, aDroppedFileOfTheModeBecomesCurrent) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    // The program is in PlayStation mode, so a .N64 file belongs to the other mode and a text file
    // to neither; the names of both modes stay as they were.
    window().takeDroppedFile("/saves/pak.N64");
    window().takeDroppedFile("/saves/notes.txt");
    EXPECT_EQ(m_settings.getString(settings::kDbName), "start.GME");
    EXPECT_EQ(m_settings.getString(settings::kDbName64), "start.N64");
    window().takeDroppedFile("/saves/dropped.gme");
    EXPECT_EQ(m_settings.getString(settings::kDbPath), "/saves/");
    // A dropped file keeps the spelling of its extension, unlike one from the command line, and it
    // need not exist to become current.
    EXPECT_EQ(m_settings.getString(settings::kDbName), "dropped.gme");
}

TEST_F(WindowTest, theToolsMenuComesLastAndOffersTheImportOfADroppedSave) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    EXPECT_EQ(window().menuBar()->actions().back()->menu()->objectName(), "menuTools");
    const std::string save = m_dir.file("one.mcs").string();
    std::string mcs(128 + 8192, '\0');
    mcs[0] = 0x51; // a first block's directory frame, then a block beginning "SC"
    mcs[128] = 'S';
    mcs[129] = 'C';
    std::ofstream(save, std::ios::binary) << mcs;
    window().takeDroppedFile(QString::fromStdString(save));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text,
              str::format(str::kImportDroppedQuestion, {save, m_dir.file("start.GME").string()}));
}

TEST_F(WindowTest, closingAsksAndNoKeepsTheProgramRunning) {
    startProgram();
    answers.push_back(Answer::No);
    // close() gives false when the window refuses to close, which is how the answer No shows
    // itself here.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure you want to exit the Ombrel program?");
    EXPECT_EQ(messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(messages[0].icon, MessageIcon::None);
    answers.push_back(Answer::Yes);
    EXPECT_TRUE(window().close());
}

TEST_F(WindowTest, aSecondStartBringsTheWindowBackWithItsFile) {
    startProgram();
    window().showMinimized();
    window().bringToFront();
    EXPECT_FALSE(window().isMinimized());
    // The file handed over by a second start is treated like one on the command line, so its
    // extension is stored in capitals: handed.gme becomes handed.GME.
    window().takeCommandLineFile("/saves/handed.gme");
    EXPECT_EQ(m_settings.getString(settings::kDbName), "handed.GME");
}


// A PlayStation card's fingerprint as the history keeps it: the first 128 bytes of frame 1
// (offset 128 of the image) in hex.
std::string fingerprintOf(const std::vector<Byte>& card) {
    static const char hex[] = "0123456789abcdef";
    std::string print;
    for (std::size_t i = 128; i < 256; ++i) {
        print += hex[card[i] >> 4];
        print += hex[card[i] & 0xF];
    }
    return print;
}

// A change stopped on the card in the reader is offered at the start, not again by the first
// listing or the polls, and again once the card went out and came back; a change stopped on
// another card only at the start.
TEST_F(WindowTest, aChangeStoppedOnACardIsOfferedAtTheStartAndWhenThatCardComesInAgain) {
    const std::vector<Byte> demo = vreader::demoPlayStationCard();
    const std::string demoPrint = fingerprintOf(demo);
    std::int64_t ours = 0;
    {
        history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
        const auto stopped = [&](const std::string& before, const std::string& after) {
            history::HistoryRecord record;
            record.action = history::Action::Paste;
            record.medium = history::Medium::Card;
            record.before = before;
            const std::optional<std::int64_t> id = store.add(record);
            EXPECT_TRUE(id && store.finish(*id, history::RecordState::Stopped, after, 70));
            return id.value_or(0);
        };
        ours = stopped(std::string(256, '0'), demoPrint);
        (void)stopped(std::string(256, '1'), std::string(256, '2'));
    }
    const auto offers = [&] {
        std::vector<std::string> told;
        for (const Message& m : messages)
            if (m.text.starts_with("An interrupted change is in the history"))
                told.push_back(m.text);
        return told;
    };
    const std::string ourRecord = "record " + std::to_string(ours);
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers().size() == 2; }, kWaitMs)) << offers().size();
    vreader::VirtualReader& device = *m_program->virtualReader();
    const auto aFewPollsPass = [&] {
        const int polls = device.counters().statusQueries;
        return QTest::qWaitFor([&] { return device.counters().statusQueries > polls + 4; },
                               kWaitMs);
    };
    const auto cardPulled = [&] {
        device.remove();
        return QTest::qWaitFor(
            [&] { return window().cardPanel()->tree()->childTexts().isEmpty(); }, kWaitMs);
    };
    ASSERT_TRUE(aFewPollsPass());
    EXPECT_EQ(offers().size(), 2u);

    ASSERT_TRUE(cardPulled());
    ASSERT_TRUE(device.insert(demo));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers().size() == 3; }, kWaitMs));
    EXPECT_NE(offers().back().find(ourRecord), std::string::npos) << offers().back();
    ASSERT_TRUE(aFewPollsPass());
    EXPECT_EQ(offers().size(), 3u);

    // Left unformatted (frame 0 gone, frame 1 as the change left it), the card is offered for
    // formatting first; kept as it is, its change is offered again.
    ASSERT_TRUE(cardPulled());
    std::vector<Byte> unformatted = demo;
    std::fill_n(unformatted.begin(), 128, Byte(0));
    const std::size_t before = messages.size();
    ASSERT_TRUE(device.insert(unformatted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers().size() == 4; }, kWaitMs));
    EXPECT_NE(offers().back().find(ourRecord), std::string::npos) << offers().back();
    ASSERT_GT(messages.size(), before);
    EXPECT_EQ(messages[before].text, textOf(57615));
}

// A change on a multi-page card records the page the window counted from the moves the reader
// confirmed; before the first move the page is not known, and is recorded so.
TEST_F(WindowTest, aChangeOnTheCardRecordsThePageTheWindowCounted) {
    m_settings.setInt(settings::kDatelFlag, 1);
    startProgram(virtualReader());
    const auto first = [&] { return window().cardPanel()->tree()->childTexts().value(0); };
    const auto listedFirst = [&](const char* title) {
        return QTest::qWaitFor([&] { return first() == title; }, kWaitMs);
    };
    history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
    // Deletes the first save of the page shown; the page its record holds.
    const auto deleteFirst = [&](const char* title) {
        if (!listedFirst(title))
            return -2;
        selectFirstCardEntry();
        answers.push_back(Answer::Ok); // the delete question
        window().action(32780)->trigger();
        if (!QTest::qWaitFor([&] { return !store.list().empty() && first() != title; }, kWaitMs))
            return -3;
        return store.list().front().page;
    };
    EXPECT_EQ(deleteFirst("GARDEN DIARY: DAY 12"), -1);
    QAction* next = window().action(str::kCmdNextPage);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            openMenu("menuChangePage");
            return next->isEnabled();
        },
        kWaitMs));
    next->trigger();
    EXPECT_EQ(deleteFirst("MOON BASE - PAGE 2"), 2) << (messages.empty() ? "" : messages.back().text);
    EXPECT_EQ(history::whereText(store.list().front()), "PlayStation card page 2");
}


// Offered at the start, a stopped restore is finished from the frame where it stopped when the
// user says so: the frames it had not written go onto the card, and the restore is done.
// A restore of the demo card that was to write blocks 0 and 1 (frames 0..127), block 1 all 0x5A,
// stopped at frame 70, recorded in the history; the card it left is in the reader's image file.
struct StoppedRestore {
    static constexpr unsigned kStopped = 70;
    std::int64_t id = 0;
    std::vector<Byte> partly, finished;
};

// The first count frames of a PlayStation card as the history keeps them: each its number
// (2 bytes, little-endian) and its 128 bytes.
std::vector<Byte> keptFrames(const std::vector<Byte>& card, unsigned count) {
    std::vector<Byte> kept;
    for (unsigned f = 0; f < count; ++f) {
        kept.push_back(Byte(f & 0xFF));
        kept.push_back(Byte(f >> 8));
        kept.insert(kept.end(), card.begin() + f * 128, card.begin() + (f + 1) * 128);
    }
    return kept;
}

StoppedRestore recordStoppedRestore(const test::TempDir& dir) {
    StoppedRestore r;
    const std::vector<Byte> before = vreader::demoPlayStationCard();
    r.partly = r.finished = before;
    std::fill(r.partly.begin() + 64 * 128, r.partly.begin() + StoppedRestore::kStopped * 128,
              Byte(0x5A));
    std::fill(r.finished.begin() + 64 * 128, r.finished.begin() + 128 * 128, Byte(0x5A));
    const std::string print = fingerprintOf(before);
    history::SqliteHistoryStore store(history::historyFile(dir.path()));
    history::HistoryRecord record;
    record.action = history::Action::Restore;
    record.medium = history::Medium::Card;
    record.before = print;
    const std::vector<Byte> planned = keptFrames(r.finished, 128),
                            written = keptFrames(r.partly, StoppedRestore::kStopped);
    const history::Kept plan[] = {{std::string(history::kKeptPlanned), planned}};
    const history::Kept after[] = {{std::string(history::kKeptAfter), written}};
    r.id = store.add(record, plan).value_or(0);
    EXPECT_TRUE(store.finish(r.id, history::RecordState::Stopped, print,
                             int(StoppedRestore::kStopped), after));
    std::ofstream(dir.file("partly.mcd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(r.partly.data()), std::streamsize(r.partly.size()));
    return r;
}

TEST_F(WindowTest, aStoppedRestoreOfferedAtTheStartIsFinishedFromWhereItStopped) {
    const StoppedRestore restore = recordStoppedRestore(m_dir);
    const std::int64_t id = restore.id;
    const std::vector<Byte>& finished = restore.finished;
    answers.push_back(Answer::Yes); // finish it
    startProgram(virtualReader(m_dir.file("partly.mcd").string()));
    vreader::VirtualReader& device = *m_program->virtualReader();
    const auto texts = [&] {
        std::string all;
        for (const Message& m : messages)
            all += "[" + m.text + "]";
        return all;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.image() == finished; }, kWaitMs)) << texts();
    const auto told = [&] {
        for (const Message& m : messages)
            if (m.text.starts_with("Finished Restore onto the card from frame 70"))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(told, kWaitMs)) << texts();
    EXPECT_NE(messages.front().text.find("Finish it from frame 70 instead"), std::string::npos)
        << messages.front().text;
    history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
    EXPECT_EQ(store.find(id)->state, history::RecordState::Done);
}

// The History window's Finish button is offered for a stopped restore that kept what it was to
// write, and for nothing else; it asks first, then writes the rest onto the card.
TEST_F(WindowTest, theHistoryWindowFinishesTheSelectedStoppedRestore) {
    const StoppedRestore restore = recordStoppedRestore(m_dir);
    std::int64_t noteId = 0;
    {
        history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
        history::HistoryRecord note;
        note.action = history::Action::Note;
        note.path = m_dir.file("start.GME").string();
        noteId = store.add(note).value_or(0);
        ASSERT_TRUE(store.finish(noteId, history::RecordState::Done, "after", -1));
    }
    // The offer at the start is declined: neither finished nor undone.
    startProgram(virtualReader(m_dir.file("partly.mcd").string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 2; }, kWaitMs));
    const std::size_t offered = messages.size();

    window().findChild<QAction*>("actionHistory")->trigger();
    auto* dialog = window().findChild<QDialog*>("historyWindow");
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->findChild<QTableWidget*>("historyTable");
    auto* finish = dialog->findChild<QPushButton*>("historyResume");
    ASSERT_NE(finish, nullptr);
    const auto select = [&](std::int64_t id) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->data(Qt::UserRole).toLongLong() == id)
                table->selectRow(row);
    };
    EXPECT_FALSE(finish->isEnabled()); // nothing selected
    select(noteId);
    EXPECT_FALSE(finish->isEnabled());
    select(restore.id);
    ASSERT_TRUE(finish->isEnabled());

    answers.push_back(Answer::Ok);
    finish->click();
    vreader::VirtualReader& device = *m_program->virtualReader();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.image() == restore.finished; }, kWaitMs));
    ASSERT_GT(messages.size(), offered);
    EXPECT_EQ(messages[offered].text,
              str::format(str::kHistoryResumeQuestion, {"Restore onto the card", "70"}));
    history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.find(restore.id)->state == history::RecordState::Done; }, kWaitMs));
}

// Finishing a stopped restore runs in the Restore dialog: its bar counts every frame that goes
// over the reader (the 70 frames the restore wrote read back, the 58 left read, then written)
// and its Cancel asks first and stops the writes. The card is pulled once among the writes and
// put back at once, so that the dialog is looked at while the work runs, at the prompt that asks
// for the card.
class FinishRestoreTest : public WindowTest {
protected:
    static constexpr int kSteps = 70 + 2 * 58;
    // The writes begin after about 150 frames: the card's first frame, the 70 read back, the 58
    // read, its directory.
    static constexpr int kPullAfter = 160;

    // What was seen of the dialog at the prompt, and when the result was told.
    struct Seen {
        QString caption, text;
        bool barShown = false, cancelEnabled = false, startEnabled = true;
        int value = -1, maximum = -1;
        bool shownAtResult = true;
    };

    // Finishes the restore from the History window (its offers at the start declined) with the
    // card pulled; with cancel, the dialog's Cancel is clicked at the prompt and its question
    // answered Yes. Returns once the result (resultText) was told.
    void finishWithCardPulled(const StoppedRestore& restore, bool cancel,
                              const std::string& resultText) {
        startProgram(virtualReader(m_dir.file("partly.mcd").string()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 2; }, kWaitMs));
        vreader::Faults faults;
        faults.pullCardAfterFrames = kPullAfter;
        faults.reinsertSameCard = true;
        faults.reinsertAfterCommands = 1; // right after the frame that found no card
        m_program->virtualReader()->setFaults(faults);
        m_cancel = cancel;
        m_program->user().setPresenter([this](const Message& m) {
            messages.push_back(m);
            auto* dialog = window().findChild<ui::OperationDialog*>("finishRestoreDialog");
            if (m.text == textOf(str::kCancelOperationInvalidates))
                return Answer::Yes;
            if (m.buttons == Buttons::RetryCancel && dialog) {
                m_seen.caption = dialog->windowTitle();
                m_seen.text = dialog->findChild<QLabel*>("finishRestoreText")->text();
                m_seen.barShown = dialog->progressBar()->isVisible();
                m_seen.value = dialog->progressBar()->value();
                m_seen.maximum = dialog->progressBar()->maximum();
                m_seen.cancelEnabled = dialog->cancelButton()->isEnabled();
                m_seen.startEnabled = dialog->startButton()->isEnabled();
                if (m_cancel)
                    dialog->cancelButton()->click();
                return Answer::Retry;
            }
            if (m.buttons == Buttons::OkCancel)
                return Answer::Ok; // finish it
            m_seen.shownAtResult = dialog && dialog->isVisible();
            return negativeAnswer(m.buttons);
        });
        window().findChild<QAction*>("actionHistory")->trigger();
        auto* history = window().findChild<QDialog*>("historyWindow");
        ASSERT_NE(history, nullptr);
        auto* table = history->findChild<QTableWidget*>("historyTable");
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->data(Qt::UserRole).toLongLong() == restore.id)
                table->selectRow(row);
        history->findChild<QPushButton*>("historyResume")->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::any_of(messages.begin(), messages.end(),
                                   [&](const Message& m) { return m.text == resultText; });
            },
            kWaitMs));
    }

    bool m_cancel = false;
    Seen m_seen;
};

TEST_F(FinishRestoreTest, theRestoreDialogShowsHowFarItGotAndTheResultIsToldOnceItClosed) {
    const StoppedRestore restore = recordStoppedRestore(m_dir);
    finishWithCardPulled(restore, false,
                         str::format(str::kHistoryResumed, {"Restore onto the card", "70"}));
    EXPECT_EQ(m_seen.caption.toStdString(), textOf(str::kRestoreCaption));
    EXPECT_EQ(m_seen.text.toStdString(),
              str::format(str::kHistoryResumeRunning, {"Restore onto the card", "70"}));
    EXPECT_TRUE(m_seen.barShown);
    EXPECT_EQ(m_seen.maximum, kSteps);
    EXPECT_GT(m_seen.value, kSteps / 2); // among the writes
    EXPECT_LT(m_seen.value, kSteps);
    EXPECT_TRUE(m_seen.cancelEnabled);
    EXPECT_FALSE(m_seen.startEnabled);
    EXPECT_FALSE(m_seen.shownAtResult);
    EXPECT_EQ(m_program->virtualReader()->image(), restore.finished);
    history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
    EXPECT_EQ(store.find(restore.id)->state, history::RecordState::Done);
}

// Cancel stops the writes at the next frame: the card holds part of the rest, the restore's
// record stays stopped where it was, and that is told.
TEST_F(FinishRestoreTest, cancelStopsTheWritesAndLeavesTheRestoreStopped) {
    const StoppedRestore restore = recordStoppedRestore(m_dir);
    finishWithCardPulled(restore, true,
                         str::format(str::kHistoryResumeStopped, "Restore onto the card"));
    EXPECT_TRUE(m_seen.barShown);
    EXPECT_FALSE(m_seen.shownAtResult);
    ASSERT_TRUE(std::any_of(messages.begin(), messages.end(), [](const Message& m) {
        return m.text == textOf(str::kCancelOperationInvalidates);
    }));
    const std::vector<Byte> card = m_program->virtualReader()->image();
    EXPECT_NE(card, restore.finished);
    EXPECT_NE(card, restore.partly);
    history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
    const std::optional<history::HistoryRecord> record = store.find(restore.id);
    EXPECT_EQ(record->state, history::RecordState::Stopped);
    EXPECT_EQ(record->stoppedFrame, int(StoppedRestore::kStopped));
    const history::HistoryRecord rest = store.list().front();
    EXPECT_EQ(rest.target, restore.id);
    EXPECT_EQ(rest.state, history::RecordState::Stopped);
}

// Edit > Undo of a restore onto the card shows the single-save transfers' progress dialog, over
// every frame that goes over the reader (the 128 it wrote read back, then read to keep them, then
// written), with the busy cursor. The card is pulled once among the writes and put back at once,
// so that the dialog is looked at while the work runs, at the prompt that asks for the card.
TEST_F(WindowTest, anUndoOnTheCardShowsHowFarItGot) {
    constexpr int kSteps = 128 + 2 * 128;
    const std::vector<Byte> before = vreader::demoPlayStationCard();
    std::vector<Byte> restored = before;
    std::fill(restored.begin() + 64 * 128, restored.begin() + 128 * 128, Byte(0x5A));
    {
        history::SqliteHistoryStore store(history::historyFile(m_dir.path()));
        history::HistoryRecord record;
        record.action = history::Action::Restore;
        record.medium = history::Medium::Card;
        record.before = fingerprintOf(before);
        const std::vector<Byte> overwritten = keptFrames(before, 128),
                                written = keptFrames(restored, 128);
        const history::Kept kept[] = {{std::string(history::kKeptBefore), overwritten}};
        const history::Kept after[] = {{std::string(history::kKeptAfter), written}};
        const std::optional<std::int64_t> id = store.add(record, kept);
        ASSERT_TRUE(id && store.finish(*id, history::RecordState::Done, record.before, -1, after));
    }
    std::ofstream(m_dir.file("restored.mcd"), std::ios::binary)
        .write(reinterpret_cast<const char*>(restored.data()), std::streamsize(restored.size()));
    startProgram(virtualReader(m_dir.file("restored.mcd").string()));
    ASSERT_TRUE(waitForCardListing());
    vreader::Faults faults;
    faults.pullCardAfterFrames = 300; // the writes begin after about 260 frames
    faults.reinsertSameCard = true;
    faults.reinsertAfterCommands = 1;
    m_program->virtualReader()->setFaults(faults);
    struct {
        bool shown = false, busy = false, shownAtResult = true;
        std::string text;
        int value = -1, maximum = -1;
    } seen;
    const std::string undone = str::format(str::kHistoryUndone, "Restore onto the card");
    m_program->user().setPresenter([&](const Message& m) {
        messages.push_back(m);
        const auto* progress = window().findChild<ui::TransferProgressDialog*>();
        if (m.buttons == Buttons::RetryCancel && progress) {
            seen.shown = progress->isVisible();
            seen.text = progress->text().toStdString();
            seen.value = progress->value();
            seen.maximum = progress->maximum();
            return Answer::Retry;
        }
        if (m.buttons == Buttons::OkCancel)
            return Answer::Ok; // undo it
        if (m.text == undone)
            seen.shownAtResult = progress && progress->isVisible();
        return negativeAnswer(m.buttons);
    });
    window().findChild<QAction*>("actionHistoryUndo")->trigger();
    // A message lifts the busy cursor while it asks: it is looked for between them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* progress = window().findChild<ui::TransferProgressDialog*>();
            if (progress && progress->isVisible() && QApplication::overrideCursor() &&
                QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                seen.busy = true;
            return std::any_of(messages.begin(), messages.end(),
                               [&](const Message& m) { return m.text == undone; });
        },
        kWaitMs));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, textOf(str::kHistoryUndoing));
    EXPECT_EQ(seen.maximum, kSteps);
    EXPECT_GT(seen.value, 2 * 128); // among the writes
    EXPECT_LT(seen.value, kSteps);
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(seen.shownAtResult);
    EXPECT_EQ(m_program->virtualReader()->image(), before);
}


// Edit > History Settings… shows the stored settings (off and 512 MB at first), stores what OK
// takes, and Cancel leaves them.
TEST_F(WindowTest, historySettingsAreEditedInTheWindow) {
    startProgram();
    ASSERT_TRUE(waitForCardListing());
    QAction* item = window().findChild<QAction*>("actionHistorySettings");
    ASSERT_NE(item, nullptr);
    openMenu("menuEdit");
    ASSERT_TRUE(item->isEnabled());
    const auto open = [&] {
        item->trigger();
        return window().findChild<ui::HistorySettingsDialog*>("historySettings");
    };
    ui::HistorySettingsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->optionalBox()->isChecked());
    EXPECT_EQ(dialog->sizeCapBox()->value(), 512);
    dialog->optionalBox()->setChecked(true);
    dialog->sizeCapBox()->setValue(64);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(m_settings.getInt(settings::kHistoryOptional, 0), 1);
    EXPECT_EQ(m_settings.getInt(settings::kHistorySizeCap, 0), 64);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !window().findChild<ui::HistorySettingsDialog*>("historySettings"); },
        kWaitMs));

    dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->optionalBox()->isChecked());
    EXPECT_EQ(dialog->sizeCapBox()->value(), 64);
    dialog->optionalBox()->setChecked(false);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(m_settings.getInt(settings::kHistoryOptional, 0), 1);
}

} // namespace
} // namespace ombrel::app
