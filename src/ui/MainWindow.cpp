/*
 * Builds the window from its panels, menus and dialogs, then passes status codes, progress and
 * panel requests between them. The panels report by signals; the window answers by starting work
 * through m_work or m_transfers, or by changing a setting and listing the database file again. The
 * reader search waits for the file panel's first paint, and the panels start once it calls back.
 * The message pane has several writers (status codes, transfer lines, menu prompts), so
 * m_heldStatus, m_shownStatus and m_statusLineShown decide which text stays. Which database file
 * applies follows the card mode, asked from the reader's facts at each use.
 */
#include "ui/MainWindow.h"
#include "dbfile/DatabasePath.h"
#include "ops/CardCheck.h"
#include "ops/CommandLineFile.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileTools.h"
#include "ops/ReaderWork.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/CardSafetyTexts.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/CommandBarReader.h"
#include "ui/DialogParts.h"
#include "ui/FilePanel.h"
#include "ui/HelpContexts.h"
#include "ui/HelpWindow.h"
#include "ui/JumpRelativeDialog.h"
#include "ui/PageCommands.h"
#include "ui/PanelTree.h"
#include "ui/PerGameCardsMenu.h"
#include "ui/SaveTransfers.h"
#include "ui/ToolsMenu.h"
#include "ui/TransferProgressDialog.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <algorithm>
#include <memory>

namespace ombrel::ui {

namespace {

// A number that is neither panel constant gives None, so a caller never acts on a panel by
// accident.
SaveTransfers::Panel transferPanel(int panel) {
    return panel == MainWindow::kCardPanelActive   ? SaveTransfers::Panel::Card
           : panel == MainWindow::kFilePanelActive ? SaveTransfers::Panel::File
                                                   : SaveTransfers::Panel::None;
}

} // namespace

// The lambdas given to PageCommands capture this while m_cardPanel is still null. They read the
// member only when called, so no page command may run before the body below has created the panel.
MainWindow::MainWindow(WindowUserInteraction& user, SettingsStore& settings, ops::ReaderWork& work,
                       FileStore& files, history::HistoryStore* history, QWidget* parent)
    : QMainWindow(parent), m_user(user), m_settings(settings), m_work(work), m_files(files),
      m_commandBarReader(std::make_unique<ReaderForCommandBar>(work, user)),
      m_pageCommands(std::make_unique<PageCommands>(
          settings, user,
          [this](ops::Operation op, std::function<void()> done) {
              return m_work.start(std::move(op), std::move(done));
          },
          [this] { m_cardPanel->Refresh(); })) {
    setObjectName("mainWindow");
    setWindowTitle(uiText(str::kProgramTitle));
    m_fileChooser.rememberFoldersIn(m_settings);
    m_layout = computeWindowLayout(screenSize());

    // Both panels must exist before SaveTransfers, which takes them by reference, and before
    // ToolsMenu, which takes the file panel.
    m_cardPanel = new CardPanel(work);
    m_filePanel = new FilePanel(settings, m_files, user);
    m_transfers = new SaveTransfers(
        work, m_user, settings, m_files, *m_cardPanel, *m_filePanel, [this] { return fileMode(); },
        [this] { listDatabaseFileAgain(); }, this);
    // The history may be null, and then changes on the card are not recorded. The page is passed
    // as a question because it changes with each move; it answers -1 while the page is not known.
    m_transfers->setHistory(history, settings.getInt(settings::kHistoryOptional, 0) != 0,
                            [this] { return cardPage(); });
    createPanes();
    createStatusBar();
    // A transfer that went through says what it did.
    connect(m_transfers, &SaveTransfers::transferred, this,
            [this](SaveTransfers::Verb, SaveTransfers::Panel, const QString&, const QString& line) {
                showStatusLine(line);
            });
    createMenus();
    // addBarMenu appends to the menu bar, so Tools stands after every menu added before this
    // point.
    m_tools = new ToolsMenu(addBarMenu(str::kMenuTools, "menuTools"), m_user, m_settings, m_files,
                            *m_filePanel, m_fileChooser, [this] { return fileMode(); });
    m_tools->menu()->addSeparator();
    QAction* readBack = m_tools->menu()->addAction(uiText(str::kToolsReadBackItem));
    readBack->setObjectName("actionReadBack");
    readBack->setStatusTip(uiText(str::kToolsReadBackPrompt));
    readBack->setData(help::kTools);
    readBack->setCheckable(true);
    // Set before toggled is connected, so showing the stored state does not write it back. A
    // missing setting reads as 1, so the item starts checked.
    readBack->setChecked(m_settings.getInt(settings::kVerifyWrites, 1) != 0);
    connect(readBack, &QAction::toggled, this,
            [this](bool on) { m_settings.setInt(settings::kVerifyWrites, on ? 1 : 0); });
    QAction* checkCardItem = m_tools->menu()->addAction(uiText(str::kToolsCheckCardItem));
    checkCardItem->setObjectName("actionCheckCard");
    checkCardItem->setStatusTip(uiText(str::kToolsCheckCardPrompt));
    checkCardItem->setData(help::kCheckCard);
    connect(checkCardItem, &QAction::triggered, this, [this] { checkCard(); });
    m_tools->menu()->addSeparator();
    m_perGameCards = new PerGameCardsMenu(
        m_tools->menu(), this, m_work, m_user, m_settings, m_files, m_fileChooser,
        [this] { return fileMode(); }, [this] { listDatabaseFileAgain(); });
    // It needs the reader: disabled while another command has it, as the reader commands are.
    connect(m_tools->menu(), &QMenu::aboutToShow, this, [this, checkCardItem] {
        // Judged only as the menu opens. If another command takes the reader after that, checkCard
        // finds its start refused and says that the reader is busy.
        checkCardItem->setEnabled(!m_work.busy() &&
                                  m_work.facts().readerState() == ReaderState::Found);
    });
    m_user.setStatusSink([this](int code) { showStatus(code); });
    // A maximum of 0 or less means that no progress is running: the bar and its percentage are
    // hidden, and a transfer's dialog is closed by showTransferProgress.
    m_user.setProgressSink([this](int value, int maximum) {
        m_progress->setVisible(maximum > 0);
        // QProgressBar shows a range of 0 to 0 as an endless busy animation, so the upper end is
        // kept at 1 or more.
        m_progress->setRange(0, std::max(maximum, 1));
        m_progress->setValue(value);
        m_progressPercent->setVisible(maximum > 0);
        // The value is clamped before the division, which rounds down: 3 of 8 gives 300 / 8 = 37,
        // and 40 of 32 counts as 32 and gives 100. Without a maximum the result is 0, which avoids
        // dividing by zero.
        const int percent = maximum > 0 ? std::clamp(value, 0, maximum) * 100 / maximum : 0;
        m_progressPercent->setText(
            QString::fromStdString(str::format(str::kProgressPercent, std::to_string(percent))));
        showTransferProgress(value, maximum);
    });
    m_user.setProgressTextSink([this](const std::string& text) {
        if (!m_transferProgress)
            m_transferProgress = new TransferProgressDialog(this);
        m_transferProgress->setText(QString::fromStdString(text));
        // The text alone does not open the dialog. It only arms showTransferProgress, which shows
        // the dialog at the next progress step with a maximum above 0.
        m_transferProgressOn = true;
    });

    connect(m_cardPanel, &CardPanel::activated, this, [this] { setActivePanel(kCardPanelActive); });
    connect(m_filePanel, &FilePanel::activated, this, [this] { setActivePanel(kFilePanelActive); });
    // What the card panel took from the reader (a listing, the card's state) can change what
    // Delete may do.
    connect(m_cardPanel, &CardPanel::stateTaken, this, &MainWindow::updateCommandBar);
    connect(m_filePanel, &FilePanel::fileDropped, this, &MainWindow::takeDroppedFile);
    connect(m_filePanel, &FilePanel::helpRequested, this, &MainWindow::showHelpContext);
    connectPanelRequests();
    m_pageCommands->setHelp([this](int context) { showHelpContext(context); });
    m_pageCommands->setMoved([this](const ops::PageMove& move) {
        m_pageCount.moved(move);
        showCardPage();
    });
    connect(this, &MainWindow::pageCommandRequested, this,
            [this](int id) { m_pageCommands->run(id, this); });
    // The queued call lets the handler that emitted the signal return first, so the reader search
    // starts from the event loop and not in the middle of painting.
    connect(m_filePanel, &FilePanel::firstPainted, this, [this] {
        QMetaObject::invokeMethod(this, &MainWindow::startReaderAndPanels, Qt::QueuedConnection);
    });
    // Installed on the application, the filter sees the events of every widget, not just the
    // window's own. The destructor takes it off again.
    qApp->installEventFilter(this);
    // Passing the member to its own setter looks idle, but it brings the trees' selection drawing
    // and the Delete button in line with the initial value.
    setActivePanel(m_activePanel);
    applyLayout();
}

void MainWindow::showTransferProgress(int value, int maximum) {
    // Shown from the first step of a single-save transfer, which names itself first, to its end;
    // the whole-card commands, which name nothing, have their own progress dialogs.
    if (!m_transferProgress || !m_transferProgressOn)
        return;
    // The dialog is only hidden and is used again by the next transfer. Clearing the flag means
    // that progress without a new text does not bring it back.
    if (maximum <= 0) {
        m_transferProgress->hide();
        m_transferProgressOn = false;
        return;
    }
    m_transferProgress->setProgress(value, maximum);
    // Centred only when it becomes visible, so a dialog the user has dragged aside stays there
    // through the later steps. The move follows show, when the dialog has its size.
    if (!m_transferProgress->isVisible()) {
        m_transferProgress->show();
        m_transferProgress->move(geometry().center() - m_transferProgress->rect().center());
    }
}

// Child widgets are normally deleted by the QWidget base destructor, which runs after members such
// as m_commandBarReader are gone. That is why the command bar is deleted by hand in this body.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The command bar switches the reader off as it goes, while its reader access still stands.
    delete m_commandBar;
    m_commandBar = nullptr;
    endHelpPickCursor();
}

void MainWindow::connectPanelRequests() {
    connect(m_cardPanel, &CardPanel::deleteRequested, this, &MainWindow::deleteKeySeen);
    connect(m_filePanel, &FilePanel::deleteRequested, this, &MainWindow::deleteKeySeen);
    connect(m_cardPanel, &CardPanel::commandRequested, this, &MainWindow::runApplicationCommand);
    connect(m_filePanel, &FilePanel::commandRequested, this, &MainWindow::runApplicationCommand);
    // A dragged save dropped on the other panel: onto the card or onto the file.
    connect(m_cardPanel, &CardPanel::saveDropped, this, [this] { m_transfers->dropped(false); });
    connect(m_filePanel, &FilePanel::saveDropped, this, [this] { m_transfers->dropped(true); });
    connect(m_cardPanel, &CardPanel::saveFileDropped, this, [this](const QString& path) {
        // A whole card or pak (an image or a database file) goes onto the card through Restore,
        // which asks before it writes; anything else is taken for a single save.
        if (m_restoreFrom &&
            ops::readImage(m_files, path.toStdString()).kind != convert::ImageKind::Unknown)
            return m_restoreFrom(path);
        // A whole image also comes here when no restore callback has been set, because the test
        // above then fails without reading the file.
        m_transfers->saveFileDroppedOnCard(path.toStdString());
    });
    connect(m_cardPanel, &CardPanel::saveDroppedOnDesktop, m_transfers,
            &SaveTransfers::saveDroppedOnDesktop);
    // Formatting runs once the reader work that asked about it is over.
    connect(
        m_cardPanel, &CardPanel::reformatRequested, this,
        [this] { runApplicationCommand(str::kCmdReformat); }, Qt::QueuedConnection);
    // The panel gets questions rather than values, so it sees the reader's state at the moment it
    // asks.
    m_filePanel->setReaderFound([this] { return readerFound(); });
    m_filePanel->setReaderFree([this] { return !m_work.busy(); });
    m_filePanel->setCardReady([this] { return m_cardPanel->cardReady(); });
}

QString MainWindow::statusText() const {
    return m_message->text();
}

// Without a handler the command is dropped; calling an empty std::function would throw.
void MainWindow::runApplicationCommand(int commandId) {
    if (m_applicationCommand)
        m_applicationCommand(commandId);
}

CardMode MainWindow::fileMode() const {
    return m_work.facts().CardMode() == CardMode::PlayStation ? CardMode::PlayStation
                                                              : CardMode::N64;
}

void MainWindow::setLowColourDisplay(bool low) {
    m_cardPanel->setLowColourDisplay(low);
    m_filePanel->setLowColourDisplay(low);
}

// ----- Status, first display, closing -----

void MainWindow::showCardPage() {
    // There are three cases: no value hides the pane, a known page shows its number, and a page
    // that is not known shows a text saying so.
    const std::optional<ops::CardPageCount::Shown>& shown = m_pageCount.shown();
    m_cardPage->setVisible(shown.has_value());
    if (shown)
        m_cardPage->setText(shown->known ? QString::fromStdString(str::format(
                                               str::kCardPageNumber, std::to_string(shown->page)))
                                         : uiText(str::kCardPageUnknown));
}

// The order of the steps matters. The page count is reset first, so a card change counts even
// while a menu holds back the text. Then an open menu keeps the code for menuClosed, and only
// after that is a repeated code ignored. For example, with code A shown and a transfer line put
// over it, another A leaves the line, while B replaces it.
void MainWindow::showStatus(int code) {
    // A card out, another card in or no reader: the page count starts again.
    if (code == status::kCardNotInserted || code == status::kNewCardInserted ||
        code == protocol::kStatusNewCard || code == status::kReaderNotFound) {
        m_pageCount.cardChanged();
        showCardPage();
    }
    // The card poll keeps reporting while a menu is open; its news waits until the menu closes
    // so that the highlighted item's prompt stays readable.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // A later code overwrites an earlier one, so only the newest is shown when the menu
        // closes.
        m_heldStatus = code;
        return;
    }
    // The poll says the same again every 250 ms: that is no news to replace a line with (what
    // the last transfer did, say).
    if (m_statusLineShown && m_shownStatus == code)
        return;
    showStatusText(code);
}

void MainWindow::showStatusText(int code) {
    m_message->setText(QString::fromUtf8(str::statusText(code)));
    m_shownStatus = code;
    m_statusLineShown = false;
}

// Prompts have overwritten the pane while the menu was open, so something must be written in
// either case: the held status, or the ready text if none arrived. A transfer line from before the
// menu is not brought back.
void MainWindow::menuClosed() {
    if (m_heldStatus) {
        const int code = *m_heldStatus;
        m_heldStatus.reset();
        showStatusText(code);
    } else {
        m_message->setText(uiText(str::kReady));
        m_statusLineShown = false;
    }
}

void MainWindow::showPrompt(const QString& prompt) {
    if (!prompt.isEmpty())
        m_message->setText(prompt);
}

bool MainWindow::event(QEvent* event) {
    // A lock key may have changed while another window had the keyboard.
    if (event->type() == QEvent::WindowActivate)
        showLockKeys();
    if (event->type() == QEvent::StatusTip) {
        // The prompt of the highlighted menu item goes to the message pane.
        showPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning here keeps the event from QMainWindow, which would show the tip as a temporary
        // status bar message and cover the bar's normal widgets.
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again whenever a hidden window is shown, so the flag limits loading the
    // setting to the first one.
    if (!m_firstShown) {
        m_firstShown = true;
        m_pageCommands->loadSetting();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const Answer answer = m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                                     std::string(str::text(str::kExitQuestion)),
                                                     Buttons::YesNo, MessageIcon::None});
    // Only an explicit No keeps the window open.
    if (answer == Answer::No) {
        event->ignore();
        return;
    }
    endHelpPickCursor();
    // m_help is a QPointer, so a help window that has already been destroyed reads as null here.
    if (m_help)
        m_help->close();
    event->accept();
}

void MainWindow::bringToFront() {
    // show() alone leaves a minimised window minimised, hence showNormal first. raise() changes
    // only the stacking order; activateWindow() asks for the keyboard focus.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::takeCommandLineFile(const QString& path) {
    if (ops::takeCommandLineFile(m_settings, path.toStdString()))
        listDatabaseFileAgain();
}

// ----- The message table -----

void MainWindow::checkCard() {
    // The report is shared because both lambdas outlive this function: the first fills it during
    // the reader work, and the second reads it once the work is over.
    auto report = std::make_shared<ops::CardCheckReport>();
    const bool started = m_work.start(
        [report](ops::OperationContext& context) { *report = ops::RunCardCheck(context); },
        [this, report] {
            // A check that did not complete leaves the flag unset and ends without a message here,
            // so it cannot be mistaken for a card that passed.
            if (!report->checked)
                return;
            std::string text =
                report->findings.empty()
                    ? std::string(str::text(str::kCardCheckPassed))
                    : str::format(str::kCardCheckFound, std::to_string(report->findings.size()));
            for (const ops::CardFinding& finding : report->findings)
                text += "\n- " + finding.text;
            m_user.showMessage(Message{
                std::string(str::text(str::kProgramTitle)), text, Buttons::Ok,
                report->findings.empty() ? MessageIcon::Information : MessageIcon::Warning});
        });
    if (!started)
        m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                   std::string(str::text(str::kReaderBusy)), Buttons::Ok,
                                   MessageIcon::Information});
}

void MainWindow::showStatusLine(const QString& line) {
    m_message->setText(line);
    m_statusLineShown = true;
}

// The panel is refilled first because the Delete button must be judged by the new listing, not by
// a selection in the old one.
void MainWindow::listDatabaseFileAgain() {
    m_filePanel->showDatabaseFile(fileMode());
    m_tools->checkListedFile();
    updateCommandBar();
}

void MainWindow::deleteSelectedSave() {
    // The card mode, which gives the delete's form, is the transfers' own.
    m_transfers->deleteSelected(transferPanel(m_activePanel));
}

void MainWindow::setActivePanel(int panel) {
    m_activePanel = panel;
    // The other panel's selection is drawn as not the one Copy, Paste and Delete act on.
    m_cardPanel->tree()->setSelectionActive(panel == kCardPanelActive);
    m_filePanel->tree()->setSelectionActive(panel == kFilePanelActive);
    // Comes last because the Delete rule depends on which panel is active.
    updateCommandBar();
}

void MainWindow::copyBetweenPanels() {
    m_transfers->copy(transferPanel(m_activePanel));
}

void MainWindow::pasteBetweenPanels() {
    m_transfers->paste(transferPanel(m_activePanel));
}

void MainWindow::startReaderAndPanels() {
    // The listing waits for the callback because fileMode takes the mode from the reader's facts;
    // listed earlier, the panel could show the file of the wrong mode.
    m_commandBar->detectReader([this] {
        clearPasteable();
        m_cardPanel->start();
        listDatabaseFileAgain();
    });
}

void MainWindow::operationStarts() {
    m_cardPanel->setBusy(true);
    m_filePanel->setBusy(true);
}

void MainWindow::operationEnds() {
    m_cardPanel->setBusy(false);
    m_filePanel->setBusy(false);
}

void MainWindow::clearPasteable() {
    m_cardPanel->setPasteMark(false);
    m_filePanel->setPasteMark(false);
}

// ----- Database file selection -----

QString MainWindow::chooseDatabaseFile() {
    // This one flag picks the title, filter, name pattern, suffix and folder, so they all belong
    // to the same mode. An empty result means that no file was chosen, and the callers then change
    // nothing.
    const bool n64 = fileMode() == CardMode::N64;
    FileChoice choice;
    choice.title = uiText(n64 ? str::kSelectN64FileTitle : str::kSelectGmeFileTitle);
    choice.filter = uiText(n64 ? str::kN64DatabaseFilter : str::kGmeDatabaseFilter);
    choice.purpose = FileChoice::Purpose::Name;
    choice.initialName = n64 ? QStringLiteral("*.N64") : QStringLiteral("*.GME");
    choice.defaultSuffix = n64 ? QStringLiteral("N64") : QStringLiteral("GME");
    choice.initialFolder =
        QString::fromStdString(m_settings.getString(n64 ? settings::kDbPath64 : settings::kDbPath));
    return m_fileChooser.choose(choice, this);
}

void MainWindow::selectFile() {
    const QString path = chooseDatabaseFile();
    if (path.isEmpty())
        return;
    // The path must be stored before the listing, since the panel is told only the mode and not
    // the file.
    ops::SelectDatabaseFile(m_settings, fileMode(), path.toStdString());
    listDatabaseFileAgain();
}

void MainWindow::createNewFile() {
    const QString path = chooseDatabaseFile();
    if (path.isEmpty())
        return;
    // Read once, so the file is created in the same mode it is then selected for.
    const CardMode mode = fileMode();
    // A refused creation returns before the settings are touched, so the file that was current
    // stays current.
    if (ops::CreateNewDatabaseFile(m_files, path.toStdString(), mode, m_user) ==
        ops::NewFileResult::Refused)
        return;
    ops::SelectDatabaseFile(m_settings, mode, path.toStdString());
    listDatabaseFileAgain();
}

void MainWindow::takeDroppedFile(const QString& path) {
    const CardMode mode = fileMode();
    // The test is against the current mode only, so a database file of the other mode is also
    // passed to the Tools menu and does not become the current file.
    if (!db::hasDatabaseExtension(path.toStdString(), mode))
        return m_tools->offerDroppedFile(path);
    ops::SelectDatabaseFile(m_settings, mode, path.toStdString());
    listDatabaseFileAgain();
}

} // namespace ombrel::ui
