#include "ui/MainWindow.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/FileErrorText.h"
#include "ops/CommandLineFile.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/PageSwitch.h"
#include "ops/ReaderWork.h"
#include "platform/desktop/LockKeys.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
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
#include "ui/SaveTransfers.h"
#include "ui/ToolsMenu.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>

namespace ombrel::ui {

namespace {

QString qMenuText(int commandId) {
    return QString::fromUtf8(str::menuText(commandId));
}

// The splitter bars between the panes.
constexpr int kSplitterHandle = 4;

SaveTransfers::Panel transferPanel(int panel) {
    return panel == MainWindow::kCardPanelActive   ? SaveTransfers::Panel::Card
           : panel == MainWindow::kFilePanelActive ? SaveTransfers::Panel::File
                                                   : SaveTransfers::Panel::None;
}

} // namespace

MainWindow::MainWindow(WindowUserInteraction& user, SettingsStore& settings, ops::ReaderWork& work,
                       QWidget* parent)
    : QMainWindow(parent), m_user(user), m_settings(settings), m_work(work),
      m_commandBarReader(std::make_unique<ReaderForCommandBar>(work, user)),
      m_pageCommands(std::make_unique<PageCommands>(
          settings, user,
          [this](ops::Operation op, std::function<void()> done) {
              return m_work.start(std::move(op), std::move(done));
          },
          [this] { m_cardPanel->Refresh(); })) {
    setObjectName("mainWindow");
    setWindowTitle(uiText(str::kProgramTitle));
    m_layout = computeWindowLayout(screenSize());

    m_cardPanel = new CardPanel(work, work.jobReader(), work.jobUser());
    m_filePanel = new FilePanel(settings, m_files, user);
    m_transfers = new SaveTransfers(
        work, settings, m_files, *m_cardPanel, *m_filePanel, [this] { return fileMode(); },
        [this] { listDatabaseFileAgain(); }, this);
    createPanes();
    createStatusBar();
    createMenus();
    m_tools = new ToolsMenu(addBarMenu(str::kMenuTools, "menuTools"), m_user, m_settings, m_files,
                            *m_filePanel, m_fileChooser, [this] { return fileMode(); });
    m_user.setStatusSink([this](int code) { showStatus(code); });
    m_user.setProgressSink([this](int value, int maximum) {
        m_progress->setVisible(maximum > 0);
        m_progress->setRange(0, std::max(maximum, 1));
        m_progress->setValue(value);
    });

    connect(m_cardPanel, &CardPanel::activated, this, [this] { m_activePanel = kCardPanelActive; });
    connect(m_filePanel, &FilePanel::activated, this, [this] { m_activePanel = kFilePanelActive; });
    connect(m_filePanel, &FilePanel::fileDropped, this, &MainWindow::takeDroppedFile);
    connect(m_filePanel, &FilePanel::helpRequested, this, &MainWindow::showHelpContext);
    connectPanelRequests();
    m_pageCommands->setHelp([this](int context) { showHelpContext(context); });
    connect(this, &MainWindow::pageCommandRequested, this,
            [this](int id) { m_pageCommands->run(id, this); });
    connect(m_filePanel, &FilePanel::firstPainted, this, [this] {
        QMetaObject::invokeMethod(this, &MainWindow::startReaderAndPanels, Qt::QueuedConnection);
    });
    qApp->installEventFilter(this);
    applyLayout();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The command bar switches the reader off as it goes, while its reader access still stands.
    delete m_commandBar;
    m_commandBar = nullptr;
    endHelpPickCursor();
}

void MainWindow::createPanes() {
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setObjectName("outerSplitter");
    m_outer->setChildrenCollapsible(false);
    m_outer->setHandleWidth(kSplitterHandle);
    m_inner = new QSplitter(Qt::Horizontal);
    m_inner->setObjectName("innerSplitter");
    m_inner->setChildrenCollapsible(false);
    m_inner->setHandleWidth(kSplitterHandle);
    m_inner->addWidget(m_cardPanel);
    m_inner->addWidget(m_filePanel);
    m_commandBar = new CommandBar;
    m_commandBar->setObjectName("commandBar");
    m_commandBar->setReader(m_commandBarReader.get());
    connect(m_commandBar, &CommandBar::commandRequested, this,
            [this](int id) { runApplicationCommand(id); });
    connect(m_commandBar, &CommandBar::deleteN64Requested, this,
            [this] { deleteSelectedSave(true); });
    connect(m_commandBar, &CommandBar::deletePlayStationRequested, this,
            [this] { deleteSelectedSave(false); });
    connect(m_commandBar, &CommandBar::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    connect(m_commandBar, &CommandBar::refreshCardPanel, m_cardPanel, &CardPanel::Refresh);
    connect(m_commandBar, &CommandBar::reopenDatabaseFile, this,
            &MainWindow::listDatabaseFileAgain);
    connect(m_commandBar, &CommandBar::rebuildTitleButton, m_cardPanel, &CardPanel::reopenPolling);
    m_outer->addWidget(m_inner);
    m_outer->addWidget(m_commandBar);
    m_outer->setStretchFactor(0, 1);
    m_outer->setStretchFactor(1, 0);
    setCentralWidget(m_outer);
    m_cardPanel->tree()->setFocus();
}

void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    m_message = new QLabel(uiText(str::kReady));
    m_message->setObjectName("statusMessage");
    bar->addWidget(m_message, 1);
    m_progress = new QProgressBar;
    m_progress->setObjectName("progress");
    m_progress->setMaximumWidth(160);
    m_progress->hide();
    bar->addWidget(m_progress);
    // The lock keys' indicators: grayed while the key is off, or while the platform does not
    // tell the keys' state.
    const std::pair<int, const char*> indicators[] = {{str::kIndicatorCaps, "indicatorCaps"},
                                                      {str::kIndicatorNum, "indicatorNum"},
                                                      {str::kIndicatorScroll, "indicatorScroll"}};
    for (std::size_t i = 0; i < m_lockIndicators.size(); ++i) {
        auto* label = new QLabel(uiText(indicators[i].first));
        label->setObjectName(indicators[i].second);
        label->setEnabled(false);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
        m_lockIndicators[i] = label;
    }
    showLockKeys();
}

void MainWindow::showLockKeys() {
    const std::optional<LockKeys> keys = readLockKeys();
    if (!keys)
        return;
    m_lockIndicators[0]->setEnabled(keys->caps);
    m_lockIndicators[1]->setEnabled(keys->num);
    m_lockIndicators[2]->setEnabled(keys->scroll);
}

QAction* MainWindow::addCommand(QMenu* menu, int commandId, std::function<void()> run) {
    QAction* action = menu->addAction(qMenuText(commandId));
    action->setObjectName(QStringLiteral("action%1").arg(commandId));
    action->setStatusTip(QString::fromUtf8(str::menuPrompt(commandId)));
    action->setData(commandId);
    // A highlighted item, by mouse or keys, shows its prompt in the message pane.
    connect(action, &QAction::hovered, this, [this, action] { showPrompt(action->statusTip()); });
    connect(action, &QAction::triggered, this, std::move(run));
    m_actions[commandId] = action;
    return action;
}

void MainWindow::createMenus() {
    menuBar()->setObjectName("menuBar");
    auto app = [this](int id) { return [this, id] { runApplicationCommand(id); }; };

    m_memoryCardMenu = addBarMenu(str::kMenuMemoryCard, "menuMemoryCard");
    for (int id : {str::kCmdBackup, str::kCmdRestore, str::kCmdDuplicate, str::kCmdReformat,
                   str::kCmdEmail, str::kCmdRefresh})
        addCommand(m_memoryCardMenu, id, app(id));
    m_memoryCardMenu->addSeparator();
    // Position 7 of the menu: the page commands of multi-page cards.
    m_changePageMenu = m_memoryCardMenu->addMenu(uiText(str::kMenuChangePage));
    m_changePageMenu->setObjectName("menuChangePage");
    connect(m_changePageMenu, &QMenu::aboutToHide, this,
            [this] { m_message->setText(uiText(str::kReady)); });
    for (int id : {str::kCmdNextPage, str::kCmdPreviousPage, str::kCmdFastForward,
                   str::kCmdFastBackward, str::kCmdJumpRelative})
        addCommand(m_changePageMenu, id, [this, id] { emit pageCommandRequested(id); });
    QAction* multiPage = addCommand(m_changePageMenu, str::kCmdMultiPageCard,
                                    [this] { emit pageCommandRequested(str::kCmdMultiPageCard); });
    multiPage->setCheckable(true);
    m_memoryCardMenu->addSeparator();
    addCommand(m_memoryCardMenu, str::kCmdExit, app(str::kCmdExit));
    connect(m_memoryCardMenu, &QMenu::aboutToShow, this, &MainWindow::updateMemoryCardMenu);
    connect(m_changePageMenu, &QMenu::aboutToShow, this, &MainWindow::updateChangePageMenu);

    m_editMenu = addBarMenu(str::kMenuEdit, "menuEdit");
    for (int id : {str::kCmdCopy, str::kCmdPaste, str::kCmdDelete})
        addCommand(m_editMenu, id, app(id));
    addCommand(m_editMenu, str::kCmdUndelete, [this] { m_transfers->undelete(); });
    connect(m_editMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditMenu);

    m_dataFileMenu = addBarMenu(str::kMenuDataFile, "menuDataFile");
    addCommand(m_dataFileMenu, str::kCmdCreateNewFile, [this] { createNewFile(); });
    addCommand(m_dataFileMenu, str::kCmdSelectFile, [this] { selectFile(); });
    connect(m_dataFileMenu, &QMenu::aboutToShow, this, &MainWindow::updateDataFileMenu);

    QMenu* helpMenu = addBarMenu(str::kMenuHelp, "menuHelp");
    addCommand(helpMenu, str::kCmdHelpContents, [this] { showHelpContext(help::kContents); });
    QAction* helpIndex = addCommand(helpMenu, str::kCmdHelpIndex, [this] { startHelpPickMode(); });
    helpMenu->addSeparator();
    addCommand(helpMenu, str::kCmdAbout, app(str::kCmdAbout));
    // The help pick item's picture is loaded when the menu is first shown.
    connect(
        helpMenu, &QMenu::aboutToShow, helpIndex,
        [helpIndex] { helpIndex->setIcon(QIcon(picture(pic::kHelpPointer))); },
        Qt::SingleShotConnection);
    // Menus of further tools follow here, each made with addBarMenu and filled with addCommand.
}

QMenu* MainWindow::addBarMenu(int titleId, const char* objectName) {
    QMenu* menu = menuBar()->addMenu(uiText(titleId));
    menu->setObjectName(objectName);
    // The message pane goes back to the idle text, or a status reported meanwhile, when the menu
    // closes.
    connect(menu, &QMenu::aboutToHide, this, &MainWindow::menuClosed);
    return menu;
}

void MainWindow::connectPanelRequests() {
    connect(m_cardPanel, &CardPanel::deleteRequested, this, &MainWindow::deleteSelectedSave);
    connect(m_filePanel, &FilePanel::deleteRequested, this, &MainWindow::deleteSelectedSave);
    connect(m_cardPanel, &CardPanel::commandRequested, this, &MainWindow::runApplicationCommand);
    connect(m_filePanel, &FilePanel::commandRequested, this, &MainWindow::runApplicationCommand);
    // A dragged save dropped on the other panel: onto the card or onto the file.
    connect(m_cardPanel, &CardPanel::saveDropped, this, [this] { m_transfers->dropped(false); });
    connect(m_filePanel, &FilePanel::saveDropped, this, [this] { m_transfers->dropped(true); });
    // Formatting runs once the reader work that asked about it is over.
    connect(
        m_cardPanel, &CardPanel::reformatRequested, this,
        [this] { runApplicationCommand(str::kCmdReformat); }, Qt::QueuedConnection);
    m_filePanel->setReaderFound(
        [this] { return m_work.facts().readerState() != ReaderState::NotFound; });
    m_filePanel->setCardReady([this] { return m_cardPanel->cardReady(); });
    m_filePanel->tree()->setDropGate([] { return SaveTransfers::cardSideAvailable(); });
}

QAction* MainWindow::action(int commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

QString MainWindow::statusText() const {
    return m_message->text();
}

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

// ----- Menu state -----

void MainWindow::updateMemoryCardMenu() {
    // In N64 mode the page commands are grayed for the rest of the run.
    if (m_work.facts().CardMode() == CardMode::N64)
        m_changePageGrayed = true;
    m_changePageMenu->setEnabled(!m_changePageGrayed);
    const bool idle = !m_work.busy();
    for (int id : kReaderCommands)
        action(id)->setEnabled(idle);
}

void MainWindow::updateChangePageMenu() {
    // The status is the one the poll saw last: the menu never waits for the reader.
    const CardMode mode = m_work.facts().CardMode();
    const bool moves = !m_work.busy() && ops::pageMoveEnabled(mode, m_work.facts().lastStatus());
    for (int id : {str::kCmdNextPage, str::kCmdPreviousPage, str::kCmdFastForward,
                   str::kCmdFastBackward, str::kCmdJumpRelative})
        action(id)->setEnabled(moves);
    QAction* multiPage = action(str::kCmdMultiPageCard);
    multiPage->setEnabled(ops::multiPageItemEnabled(mode));
    multiPage->setChecked(m_pageCommands->MultiPageSetting() != 0);
}

void MainWindow::setReaderBusy(bool busy) {
    // The Edit items follow their rules (which include this) whenever their menu opens.
    for (int id : kReaderCommands)
        action(id)->setEnabled(!busy);
    m_commandBar->setReaderBusy(busy);
    // The panels hold their polling and icon steps meanwhile.
    if (busy)
        operationStarts();
    else
        operationEnds();
}

bool MainWindow::cardReadyForEdit() {
    // The status the reader gave last (the poll asks every 250 ms).
    return m_work.facts().lastStatus() == protocol::kStatusReady && m_cardPanel->hasRealSelection();
}

bool MainWindow::copyAllowed() {
    if (m_work.busy() || m_work.facts().readerState() == ReaderState::NotFound)
        return false;
    switch (m_activePanel) {
    case kCardPanelActive:
        return SaveTransfers::cardSideAvailable() && cardReadyForEdit();
    case kFilePanelActive:
        return m_filePanel->hasRealSelection();
    default:
        return false;
    }
}

bool MainWindow::pasteAllowed() {
    if (!copyAllowed())
        return false;
    return m_activePanel == kCardPanelActive ? m_cardPanel->hasPasteMark()
                                             : m_filePanel->hasPasteMark();
}

bool MainWindow::undeleteAllowed() {
    return m_transfers->UndeleteAvailable() && copyAllowed();
}

void MainWindow::updateEditMenu() {
    const bool copy = copyAllowed();
    action(str::kCmdCopy)->setEnabled(copy);
    action(str::kCmdDelete)->setEnabled(copy);
    action(str::kCmdPaste)
        ->setEnabled(copy && (m_activePanel == kCardPanelActive ? m_cardPanel->hasPasteMark()
                                                                : m_filePanel->hasPasteMark()));
    action(str::kCmdUndelete)->setEnabled(copy && m_transfers->UndeleteAvailable());
}

void MainWindow::updateDataFileMenu() {
    const bool n64 = fileMode() == CardMode::N64;
    action(str::kCmdCreateNewFile)
        ->setText(uiText(n64 ? str::kCreateNewN64FileMenu : str::kCreateNewGmeFileMenu));
    action(str::kCmdSelectFile)
        ->setText(uiText(n64 ? str::kSelectN64FileMenu : str::kSelectGmeFileMenu));
}

// ----- Layout -----

QSize MainWindow::screenSize() const {
    if (m_screenOverride.isValid())
        return m_screenOverride;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void MainWindow::applyLayout() {
    m_layout = computeWindowLayout(screenSize());
    m_displayDpi = 0;
    if (!m_layout.compact) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s)
            m_displayDpi = qRound(s->logicalDotsPerInchX());
    }
    m_cardPanel->setCompact(m_layout.compact);
    m_commandBar->setCompactLayout(m_layout.compact);
    m_commandBar->setDisplayDpi(m_displayDpi);
    m_commandBar->setFixedHeight(m_layout.commandBarHeight);
    m_commandBar->requestButtonLayout();
    // The layout's rectangle is the whole window, frame included.
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    setGeometry(m_layout.window.marginsRemoved(frame));
    m_outer->setSizes({m_layout.topRowHeight, m_layout.commandBarHeight});
    m_inner->setSizes({m_layout.cardPanel.width(), m_layout.fileColumnWidth});
    restorePaneSizes();
}

void MainWindow::restorePaneSizes() {
    // The command bar keeps its height, the card panel its width; the file panel takes the rest.
    // Before the splitters have their first size the table's sizes stand in for it.
    const int commandBar = m_layout.commandBarHeight;
    const int topRow = m_outer->height() - commandBar - m_outer->handleWidth();
    m_outer->setSizes({std::max(topRow, m_layout.topRowHeight), commandBar});
    const int card = m_layout.cardPanel.width();
    const int fileColumn = m_inner->width() - card - m_inner->handleWidth();
    m_inner->setSizes({card, std::max(fileColumn, m_layout.fileColumnWidth)});
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    m_paintSeen = true;
    const bool compact = isCompactScreen(screenSize());
    if (compact != m_layout.compact || m_layoutPending) {
        m_layoutPending = false;
        applyLayout();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_paintSeen)
        restorePaneSizes();
}

// ----- Status, first display, closing -----

void MainWindow::showStatus(int code) {
    // The card poll keeps reporting while a menu is open; its news waits until the menu closes
    // so that the highlighted item's prompt stays readable.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        m_heldStatus = code;
        return;
    }
    m_message->setText(QString::fromUtf8(str::statusText(code)));
}

void MainWindow::menuClosed() {
    if (m_heldStatus) {
        const int code = *m_heldStatus;
        m_heldStatus.reset();
        m_message->setText(QString::fromUtf8(str::statusText(code)));
    } else {
        m_message->setText(uiText(str::kReady));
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
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_firstShown) {
        m_firstShown = true;
        m_pageCommands->loadSetting();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    const Answer answer = m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                                     std::string(str::text(str::kExitQuestion)),
                                                     Buttons::YesNo, MessageIcon::None});
    if (answer == Answer::No) {
        event->ignore();
        return;
    }
    endHelpPickCursor();
    if (m_help)
        m_help->close();
    event->accept();
}

void MainWindow::bringToFront() {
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

void MainWindow::listDatabaseFileAgain() {
    m_filePanel->showDatabaseFile(fileMode());
    m_tools->checkListedFile();
}

void MainWindow::deleteSelectedSave(bool n64Form) {
    // The card mode, which gives the form, is the transfers' own.
    (void)n64Form;
    m_transfers->deleteSelected(transferPanel(m_activePanel));
}

int MainWindow::focusedPanel() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_cardPanel || m_cardPanel->isAncestorOf(focus)))
        return kCardPanelActive;
    if (focus && (focus == m_filePanel || m_filePanel->isAncestorOf(focus)))
        return kFilePanelActive;
    return m_activePanel;
}

void MainWindow::copyBetweenPanels() {
    m_transfers->copy(transferPanel(focusedPanel()));
}

void MainWindow::pasteBetweenPanels() {
    m_transfers->paste(transferPanel(focusedPanel()));
}

void MainWindow::startReaderAndPanels() {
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

void MainWindow::copyKeySeen() {
    if (copyAllowed())
        runApplicationCommand(str::kCmdCopy);
}

void MainWindow::pasteKeySeen() {
    if (pasteAllowed())
        runApplicationCommand(str::kCmdPaste);
}

// ----- Database file selection -----

QString MainWindow::chooseDatabaseFile() {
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
    ops::SelectDatabaseFile(m_settings, fileMode(), path.toStdString());
    listDatabaseFileAgain();
}

void MainWindow::createNewFile() {
    const QString path = chooseDatabaseFile();
    if (path.isEmpty())
        return;
    const CardMode mode = fileMode();
    if (ops::CreateNewDatabaseFile(m_files, path.toStdString(), mode, m_user) ==
        ops::NewFileResult::Refused)
        return;
    ops::SelectDatabaseFile(m_settings, mode, path.toStdString());
    listDatabaseFileAgain();
}

void MainWindow::takeDroppedFile(const QString& path) {
    const CardMode mode = fileMode();
    if (!db::hasDatabaseExtension(path.toStdString(), mode))
        return m_tools->offerDroppedFile(path);
    ops::SelectDatabaseFile(m_settings, mode, path.toStdString());
    listDatabaseFileAgain();
}

// ----- Help -----

void MainWindow::winHelp(int id) {
    if (m_helpPickMode && id == help::kMainWindowResource)
        return;
    m_helpPickMode = false;
    endHelpPickCursor();
    showHelpContext(helpContextFor(id, fileMode()));
}

void MainWindow::showHelpContext(int context) {
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->showContext(context);
}

void MainWindow::startHelpPickMode() {
    m_helpPickMode = true;
    if (!m_helpCursor) {
        m_helpCursor = true;
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
}

void MainWindow::endHelpPickCursor() {
    if (m_helpCursor) {
        m_helpCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

// ----- Key watch and pointer -----

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Every event reaches a window first and is then handed to the widget it is for: watching the
    // windows sees each key and pointer event once, before any widget does.
    if (!watched->isWindowType())
        return QMainWindow::eventFilter(watched, event);
    if (keyWatch(event))
        return true;
    if (helpPick(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A release outside the panes' own windows (a splitter bar, say) puts the panes back to
        // their fixed sizes.
        const QWidget* target =
            QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        const QWidget* own[] = {m_cardPanel->tree(), m_cardPanel->tree()->viewport(),
                                m_filePanel->tree(), m_filePanel->tree()->viewport(),
                                m_commandBar,        m_cardPanel};
        if (target && isAncestorOf(target) &&
            std::find(std::begin(own), std::end(own), target) == std::end(own)) {
            m_layoutPending = true;
            update();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_layoutPending) {
                        m_layoutPending = false;
                        applyLayout();
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::keyWatch(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (m_modifierKey == Qt::Key_Shift && key->key() == Qt::Key_F1)
            startHelpPickMode();
        if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control)
            m_modifierKey = key->key();
        if (key->key() == Qt::Key_Escape && m_helpPickMode) {
            m_helpPickMode = false;
            endHelpPickCursor();
        }
        return false;
    }
    if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock ||
        key->key() == Qt::Key_ScrollLock)
        showLockKeys();
    if (m_modifierKey == Qt::Key_Control && key->key() == Qt::Key_C)
        QMetaObject::invokeMethod(this, &MainWindow::copyKeySeen, Qt::QueuedConnection);
    else if (m_modifierKey == Qt::Key_Control && key->key() == Qt::Key_V)
        QMetaObject::invokeMethod(this, &MainWindow::pasteKeySeen, Qt::QueuedConnection);
    m_modifierKey = 0;
    return false;
}

bool MainWindow::helpPick(QObject* watched, QEvent* event) {
    if (!m_helpPickMode)
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    QWidget* target = QApplication::widgetAt(global);

    if (m_helpCursor) {
        // The first click after Shift+F1 picks a menu item, the status bar or a pane.
        if (type == QEvent::MouseMove)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(target)) {
            if (type == QEvent::MouseButtonRelease) {
                QAction* item = menu->actionAt(menu->mapFromGlobal(global));
                if (item && item->data().isValid()) {
                    const int id = item->data().toInt();
                    QTimer::singleShot(0, this, [this, id] { winHelp(id); });
                    for (QWidget* w = menu; w; w = qobject_cast<QMenu*>(w->parentWidget()))
                        w->close();
                }
            }
            return true;
        }
        if (qobject_cast<QMenuBar*>(target))
            return false;
        if (type != QEvent::MouseButtonPress)
            return true;
        endHelpPickCursor();
        if (target && statusBar()->isAncestorOf(target))
            winHelp(help::kStatusBarControl);
        else
            winHelp(help::kMainWindowResource);
        return true;
    }
    if (type != QEvent::MouseMove)
        return false;
    (void)watched;
    const QPoint local = target ? target->mapFromGlobal(global) : QPoint();
    for (int context : {m_cardPanel->helpContextOf(target), m_filePanel->helpContextOf(target),
                        m_commandBar->helpContextAt(target, local)}) {
        if (context != help::kNone) {
            m_helpPickMode = false;
            showHelpContext(context);
            return true;
        }
    }
    return true;
}

} // namespace ombrel::ui
