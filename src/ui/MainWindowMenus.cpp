// The main window's menus and the enable rules of their items: the reader commands while a
// command has the reader, the page commands, and Copy, Paste, Delete and Undelete.
#include "ops/PageSwitch.h"
#include "ops/ReaderWork.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/DialogParts.h"
#include "ui/FilePanel.h"
#include "ui/HelpContexts.h"
#include "ui/JumpRelativeDialog.h"
#include "ui/MainWindow.h"
#include "ui/PageCommands.h"
#include "ui/PanelTree.h"
#include "ui/SaveTransfers.h"
#include <QLabel>
#include <QMenuBar>

namespace ombrel::ui {

namespace {

QString qMenuText(int commandId) {
    return QString::fromUtf8(str::menuText(commandId));
}

// Text shown as it is in a menu item: an '&' is doubled so that it marks no shortcut.
std::string menuLabelText(const std::string& text) {
    std::string shown;
    for (char c : text) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    return shown;
}

} // namespace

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

QAction* MainWindow::action(int commandId) const {
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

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
    multiPage->setChecked(m_pageCommands->MultiPageSetting());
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
    updateCommandBar();
}

bool MainWindow::readerFound() const {
    return m_work.facts().readerState() != ReaderState::NotFound;
}

bool MainWindow::cardAnswersReady() const {
    // The status the reader gave last (the poll asks every 250 ms).
    return readerFound() && m_work.facts().lastStatus() == protocol::kStatusReady;
}

EditOffer MainWindow::editOffer() const {
    EditFacts facts;
    switch (m_activePanel) {
    case kCardPanelActive:
        facts = m_cardPanel->editFacts(m_cardPanel->tree()->selectedItem(), cardAnswersReady());
        break;
    case kFilePanelActive:
        facts = m_filePanel->editFacts(m_filePanel->tree()->selectedItem());
        break;
    default:
        break;
    }
    facts.readerFree = !m_work.busy();
    // Undelete takes back the last delete on the side it was made, whichever panel holds the
    // selection now. What the transfers keep of it is theirs while one runs.
    if (facts.readerFree) {
        const SaveTransfers::Panel side = m_transfers->undeletePanel();
        facts.undeleteAvailable = side != SaveTransfers::Panel::None;
        facts.undeleteSideReady =
            side == SaveTransfers::Panel::Card ? cardAnswersReady() : readerFound();
    }
    return ui::editOffer(facts);
}

void MainWindow::updateEditMenu() {
    const EditOffer offer = editOffer();
    action(str::kCmdCopy)->setEnabled(offer.copy);
    action(str::kCmdDelete)->setEnabled(offer.remove);
    action(str::kCmdPaste)->setEnabled(offer.paste);
    action(str::kCmdUndelete)->setEnabled(offer.undelete);
    // Paste names the copied save it would paste.
    const std::string title = offer.paste ? m_transfers->clipboardTitle() : std::string();
    action(str::kCmdPaste)
        ->setText(title.empty() ? qMenuText(str::kCmdPaste)
                                : QString::fromStdString(str::format(str::kPasteSavedTitleMenu,
                                                                     menuLabelText(title))));
}

void MainWindow::updateCommandBar() {
    m_commandBar->setDeleteAllowed(editOffer().remove);
}

void MainWindow::updateDataFileMenu() {
    const bool n64 = fileMode() == CardMode::N64;
    action(str::kCmdCreateNewFile)
        ->setText(uiText(n64 ? str::kCreateNewN64FileMenu : str::kCreateNewGmeFileMenu));
    action(str::kCmdSelectFile)
        ->setText(uiText(n64 ? str::kSelectN64FileMenu : str::kSelectGmeFileMenu));
}

} // namespace ombrel::ui
