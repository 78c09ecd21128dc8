#pragma once
// The program's one top-level window: the card panel top left, the database file panel top right,
// the command bar along the bottom and the status bar below them, all at fixed sizes; menu 128;
// the key watch (Ctrl+C and Ctrl+V on the letter's release, Shift+F1 help pick mode, Esc); help;
// the exit question. The panels, the command bar and the application's commands call its public
// methods, each named for what it does; it runs them or hands them to the pane that does the work.
// Its code is spread by job: MainWindow.cpp (construction, status, files, the panels' requests),
// MainWindowMenus.cpp (menus and edit rules), MainWindowKeys.cpp (key watch, help pick, help)
// and MainWindowLayout.cpp (panes, status bar, sizes).
#include "history/HistoryStore.h"
#include "ops/CardPage.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "res/StringTable.h"
#include "ui/EditRules.h"
#include "ui/FileChooser.h"
#include "ui/HelpWindow.h"
#include "ui/WindowLayout.h"
#include "ui/WindowUserInteraction.h"
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;

namespace ombrel {
class Reader;
} // namespace ombrel

namespace ombrel::ops {
class ReaderWork;
} // namespace ombrel::ops

namespace ombrel::ui {

class CardPanel;
class CommandBar;
class CommandBarReader;
class FilePanel;
class PageCommands;
class SaveTransfers;
class ToolsMenu;
class PerGameCardsMenu;
class TransferProgressDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Which panel holds the user's selection.
    static constexpr int kCardPanelActive = 0;
    static constexpr int kFilePanelActive = 1;

    // The commands that talk to the reader: disabled while another command has the reader.
    static constexpr int kReaderCommands[] = {str::kCmdBackup, str::kCmdRestore, str::kCmdDuplicate,
                                              str::kCmdReformat, str::kCmdRefresh};

    // work: where every job on the reader runs; the window reads the reader's state from it.
    // files: the files on disk, every change to a database file recorded in the history first.
    // history: where the changes on the card are recorded (none: not recorded).
    MainWindow(WindowUserInteraction& user, SettingsStore& settings, ops::ReaderWork& work,
               FileStore& files, history::HistoryStore* history = nullptr,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The commands the application handles (menu items and buttons it owns), by command id.
    void setApplicationCommands(std::function<void(int commandId)> run) {
        m_applicationCommand = std::move(run);
    }
    // Restore from a file: a whole card or pak dropped on the card panel goes there.
    void setRestoreFrom(std::function<void(const QString& file)> restore) {
        m_restoreFrom = std::move(restore);
    }
    // How the window and its dialogs ask for files (tests answer in its place).
    FileChooser& fileChooser() { return m_fileChooser; }
    // The screen size the layout is computed for; by default the screen the window is on.
    void setScreenSizeOverride(QSize size) { m_screenOverride = size; }
    void setLowColourDisplay(bool low);

    // Sizes and places the window and its panes for the screen (as at creation).
    void applyLayout();
    bool CompactLayout() const { return m_layout.compact; }
    int ActivePanel() const { return m_activePanel; }
    bool HelpPickMode() const { return m_helpPickMode; }
    // The card mode whose files, texts and settings the window uses: PlayStation while the reader
    // says so, the N64 forms otherwise.
    CardMode fileMode() const;
    // The page of a multi-page card as the moves the reader confirmed count it, for the history
    // of changes; -1 while it is not known.
    int cardPage() const { return m_pageCount.recordedPage(); }

    CardPanel* cardPanel() const { return m_cardPanel; }
    QMenu* editMenu() const { return m_editMenu; }
    FilePanel* filePanel() const { return m_filePanel; }
    CommandBar* commandBar() const { return m_commandBar; }
    SaveTransfers& saveTransfers() const { return *m_transfers; }
    PageCommands& pageCommands() const { return *m_pageCommands; }
    QAction* action(int commandId) const;
    QString statusText() const;
    HelpWindow* helpWindow() const { return m_help; }

    // A second start of the program: the window comes to the front, restored when minimised.
    void bringToFront();
    // A database file handed over (command line of a second start): it becomes the current file
    // of the mode of its extension, and the file panel lists it.
    void takeCommandLineFile(const QString& path);

    // What the edit rules allow for the selection of the panel that holds it, and Undelete: what
    // the Edit menu, the keys and the command bar's Delete button offer.
    EditOffer editOffer() const;

    // --- What the panels, the command bar and the application's commands ask of the window ---
    // The status bar shows the text of a status code (an unknown code empties it).
    void showStatus(int code);
    // The file panel lists the current database file again.
    void listDatabaseFileAgain();
    // A line of text in the status bar's message pane, until the next line or a change of status
    // replaces it.
    void showStatusLine(const QString& line);
    // Delete the selected save in the panel that holds the selection (N64 or PlayStation form;
    // the card mode decides which, so the form a panel's Delete key names is not needed here).
    void deleteSelectedSave();
    // Copy, paste between the panels: the panel that holds the selection copies or pastes.
    void copyBetweenPanels();
    void pasteBetweenPanels();
    // After the first paint: the reader search, then the start of both panels.
    void startReaderAndPanels();
    // An operation starts, ends using the reader: the card panel pauses polling, the file panel
    // its own reactions.
    void operationStarts();
    void operationEnds();
    // A command took the reader or gave it back: what needs the reader is disabled meanwhile, and
    // the operation starts and ends for the panels.
    void setReaderBusy(bool busy);
    // Both panels forget that a copied save can be pasted.
    void clearPasteable();
    // The key watch saw Ctrl+C, Ctrl+V; a panel saw the Del key. Each runs its command when its
    // rule holds.
    void copyKeySeen();
    void pasteKeySeen();
    void deleteKeySeen();

    // --- Commands of the window ---
    void selectFile();
    void createNewFile();
    // A file dropped on the file panel: one of the mode's extension is taken as Select file takes
    // it; for others the Tools menu offers the import or conversion that fits.
    void takeDroppedFile(const QString& path);
    // Help for a request id (command, dialog, window part); see helpContextFor.
    void winHelp(int id);
    void showHelpContext(int context);
    void startHelpPickMode();

signals:
    void pageCommandRequested(int commandId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tools > Check Card: the whole card read on the reader, then what was found told.
    void checkCard();
    void createPanes();
    // What the panels ask of the window: deletes, their context menus' commands, drops, format.
    void connectPanelRequests();
    void createStatusBar();
    // The small progress window of a single-save transfer, while one runs.
    void showTransferProgress(int value, int maximum);
    // The lock-key indicators show the keys' state as the platform tells it now.
    void showLockKeys();
    // A menu item's prompt in the message pane; an item without one leaves the pane as it is.
    void showPrompt(const QString& prompt);
    // The page pane shows what the page count tells.
    void showCardPage();
    // The message pane shows the text of a status code.
    void showStatusText(int code);
    void menuClosed();
    void createMenus();
    // A menu at the end of the menu bar, titled by a string id.
    QMenu* addBarMenu(int titleId, const char* objectName);
    QAction* addCommand(QMenu* menu, int commandId, std::function<void()> run);
    void runApplicationCommand(int commandId);
    void updateMemoryCardMenu();
    void updateChangePageMenu();
    void updateEditMenu();
    void updateDataFileMenu();
    void restorePaneSizes();
    QSize screenSize() const;
    // The reader was found, and it answered its last status query with a card ready.
    bool readerFound() const;
    bool cardAnswersReady() const;
    // The panel that holds the selection; the panels draw their selection for it.
    void setActivePanel(int panel);
    // The command bar's Delete button follows the Delete rule.
    void updateCommandBar();
    bool keyWatch(QEvent* event);
    bool helpPick(QObject* watched, QEvent* event);
    void endHelpPickCursor();
    QString chooseDatabaseFile();

    WindowUserInteraction& m_user;
    SettingsStore& m_settings;
    ops::ReaderWork& m_work;
    FileStore& m_files;
    std::function<void(int)> m_applicationCommand;
    std::function<void(const QString&)> m_restoreFrom;
    FileChooser m_fileChooser;
    QSize m_screenOverride;

    WindowLayout m_layout;
    QSplitter* m_outer = nullptr;
    QSplitter* m_inner = nullptr;
    CardPanel* m_cardPanel = nullptr;
    FilePanel* m_filePanel = nullptr;
    CommandBar* m_commandBar = nullptr;
    std::unique_ptr<CommandBarReader> m_commandBarReader;
    std::unique_ptr<PageCommands> m_pageCommands;
    SaveTransfers* m_transfers = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressPercent = nullptr; // the bar's percentage, beside it
    QLabel* m_cardPage = nullptr;        // the page of a multi-page card
    ops::CardPageCount m_pageCount;
    TransferProgressDialog* m_transferProgress = nullptr;
    bool m_transferProgressOn = false; // from a transfer's progress text to the end of its bar
    std::array<QLabel*, 3> m_lockIndicators{}; // Caps, Num, Scroll
    QMenu* m_memoryCardMenu = nullptr;
    QMenu* m_changePageMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_dataFileMenu = nullptr;
    ToolsMenu* m_tools = nullptr;
    PerGameCardsMenu* m_perGameCards = nullptr;
    std::map<int, QAction*> m_actions;
    QPointer<HelpWindow> m_help;

    bool m_paintSeen = false;
    bool m_layoutPending = false;
    bool m_helpPickMode = false;
    bool m_helpCursor = false; // the pointer shows help pick mode until the next click
    int m_modifierKey = 0;     // the last Shift or Ctrl pressed, 0 when none
    int m_letterPending = 0;   // C or V pressed with Ctrl, run when it is released; 0 when none
    int m_activePanel = kCardPanelActive;
    bool m_firstShown = false;
    // The last status reported while a menu was open.
    std::optional<int> m_heldStatus;
    // The status whose text the message pane showed last, and whether a line (showStatusLine)
    // has replaced it since.
    std::optional<int> m_shownStatus;
    bool m_statusLineShown = false;
    bool m_changePageGrayed = false;
};

} // namespace ombrel::ui
