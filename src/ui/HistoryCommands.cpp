/*
 * Keeps a menu's undo, redo, history and settings items in step with the history of changes and
 * carries out what they ask. undo() and redo() pick records from the store and hand them to run(),
 * which asks about them and steps them in one job on the reader's work; a stopped restore goes
 * through resume() and a dialog instead. Unfinished changes come in through offerInterrupted() or
 * offerInterruptedOn(), wait in m_waiting and are asked about one by one by offer(), with
 * m_offered holding the ids already asked about. Records picked from the window or the queue are
 * looked up again by id, as the history can change while a question is open.
 */
#include "ui/HistoryCommands.h"
#include "convert/WholeImage.h"
#include "history/Undo.h"
#include "ops/CardHistory.h"
#include "ops/FileMessages.h"
#include "ops/FrameCheck.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/FileChooser.h"
#include "ui/FinishRestoreDialog.h"
#include "ui/HelpContexts.h"
#include "ui/HistorySettingsDialog.h"
#include "ui/MainWindow.h"
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace ombrel::ui {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// "Paste of 'TITLE' onto the card", with '&' doubled so that it marks no shortcut.
QString menuName(const history::HistoryRecord& record) {
    return qText(history::describe(record)).replace('&', "&&");
}

// What a step did, or why not; then what the history could not take of it.
void tellOutcome(UserInteraction& user, const history::StepOutcome& outcome) {
    // Either part can be empty and then shows no box. A step that is Done but left a notice gives
    // two boxes in turn: an information with the result, then a warning with the notice.
    if (!outcome.text.empty())
        ops::ask(user, ops::outcomeText(outcome), Buttons::Ok,
                 outcome.result == history::StepResult::Done ? MessageIcon::Information
                                                             : MessageIcon::Warning);
    if (!outcome.notice.empty())
        ops::ask(user, outcome.notice, Buttons::Ok, MessageIcon::Warning);
}

} // namespace

// The menu becomes the parent, so this object and the actions it adds are deleted with the menu.
// The references are kept, not copied, and have to outlive it.
HistoryCommands::HistoryCommands(QMenu* editMenu, ops::ReaderWork& work, UserInteraction& user,
                                 history::HistoryStore& history, FileStore& files,
                                 bool goOnWithoutHistory, const FileChooser& chooser,
                                 QWidget* window, std::function<void()> changed)
    : QObject(editMenu), m_work(work), m_user(user), m_history(history), m_files(files),
      m_goOnWithoutHistory(goOnWithoutHistory), m_chooser(chooser), m_window(window),
      m_changed(std::move(changed)) {
    editMenu->addSeparator();
    m_undo = editMenu->addAction(uiText(str::kHistoryUndoPlain));
    m_undo->setObjectName("actionHistoryUndo");
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = editMenu->addAction(uiText(str::kHistoryRedoPlain));
    m_redo->setObjectName("actionHistoryRedo");
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_historyItem = editMenu->addAction(uiText(str::kHistoryItem));
    m_historyItem->setObjectName("actionHistory");
    m_settingsItem = editMenu->addAction(uiText(str::kHistorySettingsItem));
    m_settingsItem->setObjectName("actionHistorySettings");
    for (QAction* item : {m_undo, m_redo, m_historyItem, m_settingsItem})
        item->setData(help::kHistory); // the help context Shift+F1 opens on the item
    connect(m_undo, &QAction::triggered, this, [this] { undo(); });
    connect(m_redo, &QAction::triggered, this, [this] { redo(); });
    connect(m_historyItem, &QAction::triggered, this, &HistoryCommands::showHistory);
    connect(m_settingsItem, &QAction::triggered, this, [this] {
        // The item is disabled without settings, and this keeps the dereference below from
        // depending on that.
        if (!m_settings)
            return;
        auto* dialog = new HistorySettingsDialog(*m_settings, m_window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog stores its values before it accepts, so the settings already hold the new
        // ones when this reads them back. After Cancel nothing here runs and the old choice stays
        // in force.
        connect(dialog, &QDialog::accepted, this, [this] {
            m_goOnWithoutHistory = m_settings->getInt(settings::kHistoryOptional, 0) != 0;
            if (m_settingsChanged)
                m_settingsChanged();
        });
        dialog->open();
    });
    // The texts are made anew each time the menu opens. A shortcut works without opening it and so
    // meets the state of the last update(), which is why undo() and redo() look up their targets
    // themselves instead of using what the item names.
    connect(editMenu, &QMenu::aboutToShow, this, &HistoryCommands::update);
    update();
}

// Keeps the address of the settings, which have to outlive this object. The update() at the end
// enables the settings item, disabled since the constructor ran without them.
void HistoryCommands::setSettings(SettingsStore& settings, std::function<void()> changed) {
    m_settings = &settings;
    m_settingsChanged = std::move(changed);
    update();
}

void HistoryCommands::update() {
    // A step needs the reader's work for itself, so undo and redo are greyed while a job runs,
    // though their texts still name the change.
    const bool idle = !m_work.busy();
    const std::vector<history::HistoryRecord> undo = history::undoTargets(m_history, {});
    const std::optional<history::HistoryRecord> redo = history::redoTarget(m_history);
    // The name's '&' is doubled before it goes into the item's text, so an '&' belonging to the
    // item's own text still marks its shortcut. A change to 'A & B' goes in as 'A && B' and shows
    // as 'A & B'.
    m_undo->setText(undo.empty() ? uiText(str::kHistoryUndoPlain)
                                 : qText(str::format(str::kHistoryUndoItem,
                                                     menuName(undo.front()).toStdString())));
    m_redo->setText(!redo ? uiText(str::kHistoryRedoPlain)
                          : qText(str::format(str::kHistoryRedoItem,
                                              menuName(*redo).toStdString())));
    m_undo->setEnabled(idle && !undo.empty());
    m_redo->setEnabled(idle && redo.has_value());
    m_settingsItem->setEnabled(m_settings != nullptr);
}

// Without back the store picks the targets for a single undo; with it, the list can hold several
// records, which run() steps in the order given. An empty list is told to the user and starts no
// job.
void HistoryCommands::undo(std::optional<std::int64_t> back) {
    std::vector<history::HistoryRecord> records = history::undoTargets(m_history, back);
    if (records.empty()) {
        ops::ask(m_user, str::kHistoryNothingToUndo, Buttons::Ok, MessageIcon::Information);
        return;
    }
    run(std::move(records), false);
}

void HistoryCommands::redo() {
    const std::optional<history::HistoryRecord> record = history::redoTarget(m_history);
    if (!record) {
        ops::ask(m_user, str::kHistoryNothingToRedo, Buttons::Ok, MessageIcon::Information);
        return;
    }
    // A redo covers one record at a time, passed as a list of one so that undo and redo share the
    // same job.
    run({*record}, true);
}

// Steps the records in order and ends at the first one that is declined or not Done. The records
// are moved into the job, since the caller's list is gone by the time the work uses it.
void HistoryCommands::run(std::vector<history::HistoryRecord> records, bool redo) {
    // The work takes these local references and copies instead of this object, so it reads no
    // member while it runs; the page is asked for here, before the job starts. The history and the
    // files themselves are still shared and must outlive the job.
    history::HistoryStore& history = m_history;
    FileStore& files = m_files;
    const bool goOn = m_goOnWithoutHistory;
    const int page = m_cardPage ? m_cardPage() : -1;
    // The record an undo refused to write back, whose kept data can be saved as a file instead.
    auto refused = std::make_shared<std::optional<std::int64_t>>();
    // The first function is the work, the second what follows it. They share the refused id
    // through the shared pointer, which keeps it alive after run() has returned.
    const bool started = m_work.start(
        [records = std::move(records), redo, &history, &files, goOn, page,
         refused](ops::OperationContext& context) {
            for (const history::HistoryRecord& record : records) {
                const std::string what = history::describe(record);
                // Each record gets its own question, just before its step. In an undo back over
                // three records, Cancel at the third leaves the first two undone and the third as
                // it was.
                if (ops::ask(context.user,
                             str::format(redo ? str::kHistoryRedoQuestion
                                              : str::kHistoryUndoQuestion,
                                         what),
                             Buttons::OkCancel, MessageIcon::Warning) != Answer::Ok)
                    return;
                // A file's record is stepped through the file store and needs no reader; any other
                // medium goes through the operation's context, with the page for the new record.
                const history::StepOutcome outcome =
                    record.medium == history::Medium::File
                        ? history::stepFile(history, files, record, redo, goOn)
                        : ops::stepCardChange(history, context, record, redo, goOn, page);
                tellOutcome(context.user, outcome);
                // Only a refused undo is remembered: saveKept() writes the data kept from before
                // the change, which is what that undo would have put back. A failed step or a
                // refused redo brings no offer.
                if (outcome.result == history::StepResult::Refused && !redo)
                    *refused = record.id;
                // Going on would put an older state back over a change that is still in place, so
                // the remaining records are left alone.
                if (outcome.result != history::StepResult::Done)
                    return;
            }
        },
        [this, refused] {
            // The panels are told first, even when no step was done, so they are up to date before
            // the offer to save opens.
            if (m_changed)
                m_changed();
            if (*refused && ops::ask(m_user, str::kHistoryOfferSave, Buttons::YesNo,
                                     MessageIcon::Question) == Answer::Yes)
                saveKept(**refused);
        });
    if (!started)
        ops::ask(m_user, str::kReaderBusy, Buttons::Ok, MessageIcon::Information);
}

void HistoryCommands::resume(const history::HistoryRecord& record) {
    // In the Restore dialog's frame, with its progress and its Cancel; once it closed, the panels
    // read the card again and what it came to is told.
    auto* dialog = new FinishRestoreDialog(
        m_work, m_user, m_history, record, m_goOnWithoutHistory, m_cardPage ? m_cardPage() : -1,
        [this](const history::StepOutcome& outcome) {
            if (m_changed)
                m_changed();
            tellOutcome(m_user, outcome);
        },
        m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With another kind of window the cast gives null and the dialog's help requests stay
    // unconnected.
    if (auto* window = qobject_cast<MainWindow*>(m_window))
        connect(dialog, &OperationDialog::helpRequested, window, &MainWindow::showHelpContext);
    dialog->open();
    // The dialog has to be open before the work begins, as it shows the progress. When begin()
    // returns false the user was already told the reader is busy, so closing, which also deletes
    // the dialog, is all that is left to do.
    if (!dialog->begin())
        dialog->close();
}

void HistoryCommands::saveKept(std::int64_t id) {
    const std::optional<history::HistoryRecord> record = m_history.find(id);
    // A missing record leaves kept empty too, so wherever kept is set below, record is set as well
    // and is used without a test of its own.
    const std::optional<std::vector<Byte>> kept =
        record ? m_history.kept(id, history::kKeptBefore) : std::nullopt;
    std::optional<std::vector<Byte>> bytes;
    // A file's kept data is written out as it is. A card's data must first give a whole card,
    // which is then turned into a database file; when it does not, bytes stays empty and the user
    // is told that nothing was kept.
    if (kept && record->medium == history::Medium::File)
        bytes = kept;
    else if (kept)
        if (const auto card = ops::keptWholeCard(*kept, record->mode))
            bytes = convert::backupDatabase(*card, record->mode == CardMode::PlayStation);
    if (!bytes) {
        ops::ask(m_user, str::format(str::kHistoryNothingKept, std::to_string(id)), Buttons::Ok,
                 MessageIcon::Information);
        return;
    }
    const bool n64 = record->mode == CardMode::N64;
    const QString path = m_chooser.choose(
        {uiText(str::kHistorySaveAsItem),
         uiText(n64 ? str::kGameFileFilterN64 : str::kGameFileFilterGme), FileChoice::Purpose::Save,
         n64 ? "N64" : "GME", {}, {}},
        m_window);
    // An empty path means the user chose no file, so nothing is written or told.
    if (path.isEmpty())
        return;
    // commit() returns an error only when it failed; no value means the file was written.
    if (const std::optional<FileError> error = m_files.commit(path.toStdString(), *bytes))
        ops::ask(m_user, str::format(str::kFileCommitFailed, path.toStdString()), Buttons::Ok,
                 MessageIcon::Warning);
    else
        ops::ask(m_user, str::format(str::kHistoryExported, {std::to_string(id), path.toStdString()}),
                 Buttons::Ok, MessageIcon::Information);
}

void HistoryCommands::showHistory() {
    auto* dialog = new QDialog(m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName("historyWindow");
    dialog->setWindowTitle(uiText(str::kHistoryWindowTitle));
    auto* table = new QTableWidget(dialog);
    table->setObjectName("historyTable");
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels(
        {uiText(str::kHistoryColumnTime), uiText(str::kHistoryColumnWhat),
         uiText(str::kHistoryColumnWhere), uiText(str::kHistoryColumnTitle),
         uiText(str::kHistoryColumnState)});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // The table is filled once from this list and does not follow later changes, so the buttons
    // work from the record's id and not from the row's texts.
    const std::vector<history::HistoryRecord> records = m_history.list();
    table->setRowCount(int(records.size()));
    for (int row = 0; row < int(records.size()); ++row) {
        const history::HistoryRecord& r = records[std::size_t(row)];
        // The verbs' text ids follow one another in the order of the action values: an action of
        // value 2 takes the text at kHistoryVerbFirst + 2. A new action needs its text at the
        // matching place.
        const std::string what(str::text(str::kHistoryVerbFirst + int(r.action)));
        const std::string cells[] = {history::isoTime(r.timeMs), what, history::whereText(r),
                                     r.title.value_or(std::string()), history::stateText(r)};
        for (int column = 0; column < 5; ++column) {
            auto* item = new QTableWidgetItem(qText(cells[column]));
            // Every cell carries the record's id, so whichever cell of the selected row comes
            // first gives the same answer in selectedId().
            item->setData(Qt::UserRole, qint64(r.id));
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* undoBack =
        buttons->addButton(uiText(str::kHistoryUndoBackButton), QDialogButtonBox::ActionRole);
    undoBack->setObjectName("historyUndoBack");
    QPushButton* finish =
        buttons->addButton(uiText(str::kHistoryResumeButton), QDialogButtonBox::ActionRole);
    finish->setObjectName("historyResume");
    QPushButton* save =
        buttons->addButton(uiText(str::kHistorySaveAsItem), QDialogButtonBox::ActionRole);
    save->setObjectName("historySaveAs");
    auto selectedId = [table]() -> std::optional<std::int64_t> {
        const QList<QTableWidgetItem*> items = table->selectedItems();
        if (items.isEmpty())
            return std::nullopt;
        return items.front()->data(Qt::UserRole).toLongLong();
    };
    // The selected record as the history holds it now, if it is a restore that can be finished.
    auto selectedResumable = [this, selectedId]() -> std::optional<history::HistoryRecord> {
        const std::optional<std::int64_t> id = selectedId();
        std::optional<history::HistoryRecord> record = id ? m_history.find(*id) : std::nullopt;
        if (!record || !ops::resumable(m_history, *record))
            return std::nullopt;
        return record;
    };
    auto follow = [undoBack, finish, save, selectedId, selectedResumable] {
        undoBack->setEnabled(selectedId().has_value());
        finish->setEnabled(selectedResumable().has_value());
        save->setEnabled(selectedId().has_value());
    };
    // Run once by hand, because no selection signal has come yet: with no row selected all three
    // buttons start disabled.
    follow();
    connect(table, &QTableWidget::itemSelectionChanged, dialog, follow);
    connect(undoBack, &QPushButton::clicked, dialog, [this, dialog, selectedId] {
        // The id is copied out before the window closes, since the table it is read from is
        // deleted with the window.
        if (const auto id = selectedId()) {
            dialog->close();
            undo(*id);
        }
    });
    connect(finish, &QPushButton::clicked, dialog, [this, dialog, selectedResumable] {
        // Looked up again at the click, as the restore may have been finished or undone since the
        // button was enabled.
        const std::optional<history::HistoryRecord> record = selectedResumable();
        if (!record)
            return;
        dialog->close();
        if (ops::ask(
                m_user,
                str::format(str::kHistoryResumeQuestion,
                            {history::describe(*record), std::to_string(record->stoppedFrame)}),
                Buttons::OkCancel, MessageIcon::Warning) == Answer::Ok)
            resume(*record);
    });
    // Saving changes nothing in the history, so the window stays open, unlike with the other two
    // buttons.
    connect(save, &QPushButton::clicked, dialog, [this, selectedId] {
        if (const auto id = selectedId())
            saveKept(*id);
    });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog->resize(760, 420);
    dialog->show();
}

void HistoryCommands::offerInterrupted() {
    offer(m_history.interrupted());
}

void HistoryCommands::offerInterruptedOn(const ops::CardRefresh::InsertedCard& card) {
    // Another card came in, or this one again: what was offered before is offered again.
    if (!card.atStart)
        m_offered.clear();
    ops::MediumPlace place;
    place.side = ops::Side::Card;
    place.mode = card.mode;
    place.cardFingerprint = card.fingerprint;
    // The card's place is turned into the same text form the records hold, so that it can be
    // compared with both of their ends. A match with before or after shows that the change was
    // made on this card.
    const std::string fingerprint = ops::fingerprintText(place);
    std::vector<history::HistoryRecord> records;
    for (history::HistoryRecord& record : m_history.interrupted())
        if (record.medium == history::Medium::Card && record.mode == card.mode &&
            (record.before == fingerprint || record.after == fingerprint))
            records.push_back(std::move(record));
    offer(std::move(records));
}

// Can be entered again while one of its own questions is open, for instance when a card comes in.
// The inner call then only adds to m_waiting and returns, and the outer loop takes the new records
// up.
void HistoryCommands::offer(std::vector<history::HistoryRecord> records) {
    m_waiting.insert(m_waiting.end(), std::make_move_iterator(records.begin()),
                     std::make_move_iterator(records.end()));
    if (m_offering)
        return;
    m_offering = true;
    while (!m_waiting.empty()) {
        const history::HistoryRecord record = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        // Undone meanwhile, or offered already since the card came in.
        const std::optional<history::HistoryRecord> now = m_history.find(record.id);
        // The insert comes last on purpose: an id is marked as offered only if its change is still
        // unfinished. With 8 waiting and a card bringing 8 and 9, the queue is 8, 8, 9, and the
        // second 8 fails the insert and is passed over.
        if (!now ||
            (now->state != history::RecordState::Begun &&
             now->state != history::RecordState::Stopped) ||
            !m_offered.insert(record.id).second)
            continue;
        // A stopped restore that kept what it was to write can be finished instead.
        if (ops::resumable(m_history, *now) &&
            ops::ask(m_user,
                     history::interruptedText(*now) + "\n\n" +
                         str::format(str::kHistoryOfferResume, std::to_string(now->stoppedFrame)),
                     Buttons::YesNo, MessageIcon::Warning) == Answer::Yes) {
            // One accepted offer ends the round, since the reader is now taken. Records dropped
            // here without a question were not marked as offered, so a later call can still bring
            // them up.
            m_waiting.clear();
            resume(*now);
            break;
        }
        // Also reached after No to finishing a stopped restore, which therefore gets two
        // questions: finish it, and if not, undo it.
        if (ops::ask(m_user, history::interruptedText(*now) + "\n\n" +
                                 std::string(str::text(str::kHistoryOfferUndo)),
                     Buttons::YesNo, MessageIcon::Warning) == Answer::Yes) {
            m_waiting.clear();
            // Passes the id as the point to go back to, so newer changes can be part of the same
            // undo, each with its own question in run().
            undo(record.id);
            break;
        }
    }
    m_offering = false;
}

} // namespace ombrel::ui
