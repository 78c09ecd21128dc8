#include "ui/DuplicateDialog.h"
#include "ops/Reformat.h"
#include "res/StringTable.h"
#include "ui/GuiPointer.h"
#include "ui/HelpContexts.h"
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace ombrel::ui {

namespace {

const OperationDialog::Layout kLayout{str::kDuplicateCaption, {0, 0, 305, 107},  {248, 11, 50, 14},
                                      {248, 31, 50, 14},      {248, 50, 50, 14}, {60, 70, 121, 14},
                                      {219, 70, 79, 22},      help::kDuplicate};
constexpr DialogRect kGroup{7, 7, 233, 58};
constexpr DialogRect kFirstLine{13, 15, 209, 13};
constexpr DialogRect kSecondLine{13, 29, 204, 26};
constexpr DialogRect kActivityLine{15, 72, 38, 13};

// The width a line field needs to show a text whole: the text and the field's frame and margins
// (what its size hint adds to its seventeen 'x').
int fieldWidthFor(const QLineEdit* field, const QString& text) {
    const QFontMetrics metrics(field->font());
    const int padding =
        field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return metrics.horizontalAdvance(text) + std::max(0, padding);
}

// The dialog as the operation sees it: its lines are set on the window's thread, through the
// reader work's way back there; the waiting loop pauses on the dialog's clock.
class DialogView : public ops::DuplicateView {
public:
    DialogView(GuiPointer<DuplicateDialog> dialog, ops::ReaderWork& work, Clock& clock)
        : m_dialog(std::move(dialog)), m_work(work), m_clock(clock) {}

    void showInstructions(int first, int second) override {
        m_work.post([dialog = m_dialog, first, second] {
            if (DuplicateDialog* d = dialog.get())
                d->showInstructions(first, second);
        });
    }
    void showActivity(int textId) override {
        m_work.post([dialog = m_dialog, textId] {
            if (DuplicateDialog* d = dialog.get())
                d->showActivity(textId);
        });
    }
    void waitPass() override { m_clock.sleepMs(DuplicateDialog::kWaitPassMs); }

private:
    GuiPointer<DuplicateDialog> m_dialog;
    ops::ReaderWork& m_work;
    Clock& m_clock;
};

} // namespace

DuplicateDialog::DuplicateDialog(ops::ReaderWork& work, UserInteraction& user,
                                 std::shared_ptr<Clock> pauses, QWidget* parent)
    : OperationDialog(work, user, kLayout, parent),
      m_stage(std::make_shared<std::atomic<ops::DuplicateStage>>(ops::DuplicateStage::Idle)),
      m_pauses(std::move(pauses)) {
    auto* group = new QGroupBox(this);
    place(group, kGroup);
    group->lower();
    m_first = new QLineEdit(this);
    m_first->setReadOnly(true);
    place(m_first, kFirstLine);
    m_second = new QPlainTextEdit(this);
    m_second->setReadOnly(true);
    m_second->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(m_second, kSecondLine);
    m_activity = new QLineEdit(this);
    m_activity->setReadOnly(true);
    place(m_activity, kActivityLine);
    fitActivityLine();
    showInstructions(str::kInsertSourceCard, str::kStartCopyHint);
}

DuplicateDialog::~DuplicateDialog() = default;

void DuplicateDialog::fitActivityLine() {
    // The template's activity line is sized for a narrower face: it takes the width of its longer
    // text, and the progress bar beside it moves right to keep its gap, short of the logo.
    const int needed = std::max(fieldWidthFor(m_activity, uiText(str::kReading)),
                                fieldWidthFor(m_activity, uiText(str::kWriting)));
    if (needed <= m_activity->width())
        return;
    QRect bar = progressBar()->geometry();
    const int gap = bar.left() - m_activity->geometry().right();
    m_activity->resize(needed, m_activity->height());
    bar.moveLeft(m_activity->geometry().right() + gap);
    bar.setRight(std::min(bar.right(), logo()->geometry().left() - gap));
    progressBar()->setGeometry(bar);
}

void DuplicateDialog::showInstructions(int firstId, int secondId) {
    m_first->setText(uiText(firstId));
    m_second->setPlainText(uiText(secondId));
}

void DuplicateDialog::showActivity(int textId) {
    m_activity->setText(textId == 0 ? QString() : uiText(textId));
    // Start and Help are off while a card is read or written, and back on with the focus on
    // Start once it is done.
    startButton()->setEnabled(textId == 0);
    helpButton()->setEnabled(textId == 0);
    if (textId == 0)
        startButton()->setFocus();
}

int DuplicateDialog::cancelQuestion() const {
    return stage() == ops::DuplicateStage::Target ? str::kCancelOperationInvalidates
                                                  : str::kCancelOperation;
}

void DuplicateDialog::start() {
    switch (stage()) {
    case ops::DuplicateStage::Waiting:
        m_stage->store(ops::DuplicateStage::Target);
        return;
    case ops::DuplicateStage::Target:
    case ops::DuplicateStage::Ended:
        return;
    case ops::DuplicateStage::Idle:
        break;
    }
    if (running())
        return;
    if (reader().readerState() == ReaderState::NotFound) {
        ask(str::kReaderNotFound, Buttons::Ok, MessageIcon::Error);
        return;
    }
    const GuiPointer<DuplicateDialog> self(this);
    auto stage = m_stage;
    auto outcome = std::make_shared<ops::DuplicateOutcome>();
    runOperation(
        [self, &work = work(), stage, pauses = m_pauses, outcome,
         verify = verifyWrites()](ops::OperationContext& context) {
            DialogView view(self, work, *pauses);
            const ops::ReformatHook reformat = ops::reformatHook(context);
            *outcome = ops::RunDuplicate(context, view, *stage, reformat, verify);
        },
        [this, outcome] {
            if (outcome->verifyMs > 0)
                emit readBackTimed(int(outcome->verifyMs));
            QDialog::accept();
        });
}

void DuplicateDialog::onCancel() {
    switch (stage()) {
    case ops::DuplicateStage::Waiting:
        m_stage->store(ops::DuplicateStage::Ended);
        return;
    case ops::DuplicateStage::Ended:
        return;
    case ops::DuplicateStage::Idle:
    case ops::DuplicateStage::Target:
        OperationDialog::onCancel();
        return;
    }
}

} // namespace ombrel::ui
