#pragma once
// The window's side of the history of changes: Edit > Undo (Ctrl+Z) and Redo (Ctrl+Shift+Z),
// each naming what it would do, and Edit > History…, a window listing the records (time, what,
// where, title, state) with Undo back to a chosen record, Finish of a chosen restore that stopped
// and "Save as database file…" for a record that kept a card or a file. The steps run as one job on
// the reader's work (a card step needs the reader), asking first as every write does; the panels
// read the card and the file again after. At start, a change left begun or stopped is told and
// offered for undo, and again whenever the card it was made on (as it was before or after it) comes
// into the reader.
#include "history/HistoryStore.h"
#include "ops/CardRefresh.h"
#include "ops/ReaderWork.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <QObject>
#include <functional>
#include <set>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace ombrel::ui {

class FileChooser;

class HistoryCommands : public QObject {
    Q_OBJECT
public:
    // files: the files without a history of their own (a step writes its own record).
    // changed: after a step, for the panels to read the card and the file again.
    HistoryCommands(QMenu* editMenu, ops::ReaderWork& work, UserInteraction& user,
                    history::HistoryStore& history, FileStore& files, bool goOnWithoutHistory,
                    const FileChooser& chooser, QWidget* window, std::function<void()> changed);

    // The page of a multi-page card the window counted (-1: not known), for a step's record.
    void setCardPage(std::function<int()> cardPage) { m_cardPage = std::move(cardPage); }
    // Edit > History Settings… edits these settings; changed runs once they were stored, for
    // what uses them to take them. Without, the item is disabled.
    void setSettings(SettingsStore& settings, std::function<void()> changed);
    void setGoOnWithoutHistory(bool goOn) { m_goOnWithoutHistory = goOn; }
    // The items' texts and states as the history is now.
    void update();
    // Undo of the newest change, or of every change back to and including `back`.
    void undo(std::optional<std::int64_t> back = {});
    void redo();
    void showHistory();
    // Writes what a record kept as a database file the user names.
    void saveKept(std::int64_t id);
    // Tells of the changes left begun or stopped and offers to undo them.
    void offerInterrupted();
    // A card came in: the changes left begun or stopped on it (the card as it was before or
    // after the change) are told and offered as at the start, each once while the card stays in.
    void offerInterruptedOn(const ops::CardRefresh::InsertedCard& card);

private:
    void run(std::vector<history::HistoryRecord> records, bool redo);
    // Finishes a stopped restore from the frame where it stopped, in the Restore dialog's frame
    // with its progress and Cancel; what it came to is told once the dialog closed.
    void resume(const history::HistoryRecord& record);
    // Offers the records one at a time, those offered since the card came in passed over; while
    // one offer is open, more wait for it.
    void offer(std::vector<history::HistoryRecord> records);

    ops::ReaderWork& m_work;
    UserInteraction& m_user;
    history::HistoryStore& m_history;
    FileStore& m_files;
    bool m_goOnWithoutHistory;
    const FileChooser& m_chooser;
    QWidget* m_window;
    std::function<void()> m_changed;
    std::function<int()> m_cardPage;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_historyItem;
    QAction* m_settingsItem;
    SettingsStore* m_settings = nullptr;
    std::function<void()> m_settingsChanged;
    std::set<std::int64_t> m_offered;
    std::vector<history::HistoryRecord> m_waiting;
    bool m_offering = false;
};

} // namespace ombrel::ui
