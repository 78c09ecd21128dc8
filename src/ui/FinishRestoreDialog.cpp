/*
 * Finishes a stopped restore from its history record, in a dialog with the Restore dialog's
 * layout. begin starts the operation without waiting for a click on Start. The operation fills an
 * outcome shared with the completion step, which closes the dialog and then hands that outcome to
 * the caller's function.
 */
#include "ui/FinishRestoreDialog.h"
#include "ops/CardHistory.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include "ui/RestoreDialog.h"
#include <QGroupBox>
#include <QLabel>
#include <memory>

namespace ombrel::ui {

namespace {

// The Restore dialog's template, its group box holding what is finished in place of the file;
// help is the history's.
OperationDialog::Layout finishLayout() {
    OperationDialog::Layout layout = RestoreDialog::restoreLayout();
    layout.helpContext = help::kHistory;
    return layout;
}
constexpr DialogRect kText{15, 16, 180, 48};

} // namespace

FinishRestoreDialog::FinishRestoreDialog(ops::ReaderWork& work, UserInteraction& user,
                                         history::HistoryStore& history,
                                         history::HistoryRecord record, bool goOnWithoutHistory,
                                         int page,
                                         std::function<void(const history::StepOutcome&)> done,
                                         QWidget* parent)
    : OperationDialog(work, user, finishLayout(), parent), m_history(history),
      m_record(std::move(record)), m_goOnWithoutHistory(goOnWithoutHistory), m_page(page),
      m_done(std::move(done)) {
    setObjectName("finishRestoreDialog");
    auto* group = new QGroupBox(this);
    place(group, RestoreDialog::restoreControls().group);
    group->lower();
    // The text is made from m_record, because the record parameter has already been moved from.
    auto* text =
        new QLabel(QString::fromStdString(str::format(
                       str::kHistoryResumeRunning,
                       {history::describe(m_record), std::to_string(m_record.stoppedFrame)})),
                   this);
    text->setObjectName("finishRestoreText");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(text, kText);
}

int FinishRestoreDialog::cancelQuestion() const {
    return str::kCancelOperationInvalidates;
}

bool FinishRestoreDialog::begin() {
    start();
    // False after a refused start, when the user has already been told that the reader is busy.
    return running();
}

void FinishRestoreDialog::start() {
    // It runs once: what it came to is told, and it closes.
    if (running() || m_started)
        return;
    auto outcome = std::make_shared<history::StepOutcome>();
    history::HistoryStore& history = m_history;
    // The operation captures copies and the shared outcome instead of the dialog, so it does not
    // touch the dialog's members. The history store is held by reference and must outlive the
    // operation.
    m_started = runOperation(
        [outcome, &history, record = m_record, goOn = m_goOnWithoutHistory,
         page = m_page](ops::OperationContext& context) {
            *outcome = ops::resumeRestore(history, context, record, goOn, page);
        },
        [this, outcome] {
            // Copied out of the member before accept, so that the call below does not depend on
            // the dialog still being there once it has closed. An empty function is allowed and
            // skipped.
            const std::function<void(const history::StepOutcome&)> done = m_done;
            QDialog::accept();
            if (done)
                done(*outcome);
        });
    if (!m_started)
        ask(str::kReaderBusy, Buttons::Ok, MessageIcon::Information);
}

} // namespace ombrel::ui
