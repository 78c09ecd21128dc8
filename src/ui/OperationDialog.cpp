#include "ui/OperationDialog.h"
#include "ops/CardHistory.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/GuiPointer.h"
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

namespace ombrel::ui {

namespace {

// Dialog units per average character width and per character height.
constexpr int kUnitsPerCharWidth = 4;
constexpr int kUnitsPerCharHeight = 8;
// The row of "Keep a copy of the card first", in dialog units.
constexpr int kCardCopyRowUnits = 12;
// The seconds a copy of the whole card adds: 1,024 frames of 128 bytes (PlayStation) or 128
// pages of 256 bytes (N64), each read with its command and answer at 38,400 baud.
constexpr int kPsCopySeconds = 38;
constexpr int kN64CopySeconds = 9;

// The operation's user interaction with its progress taken to the dialog: everything else goes
// on to the user interaction the operation was given.
class DialogProgressUser : public UserInteraction {
public:
    // inner is only borrowed: runOperation creates this object on the stack for the length of one
    // operation.
    DialogProgressUser(UserInteraction& inner, std::function<void(int, int)> progress)
        : m_inner(inner), m_progress(std::move(progress)) {}

    Answer showMessage(const Message& message) override { return m_inner.showMessage(message); }
    void reportStatus(int code) override { m_inner.reportStatus(code); }
    void setBusyCursor(bool busy) override { m_inner.setBusyCursor(busy); }
    void setProgress(int value, int maximum) override { m_progress(value, maximum); }

private:
    UserInteraction& m_inner;
    std::function<void(int, int)> m_progress;
};

QPushButton* makeButton(QWidget* parent, int textId) {
    auto* button = new QPushButton(uiText(textId), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

OperationDialog::OperationDialog(ops::ReaderWork& work, UserInteraction& user, const Layout& layout,
                                 QWidget* parent)
    : QDialog(parent), m_work(work), m_user(user) {
    setWindowTitle(uiText(layout.captionId));
    setModal(true);
    m_start = makeButton(this, str::kStartButton);
    m_start->setDefault(true);
    m_cancel = makeButton(this, str::kDialogCancelButton);
    m_help = makeButton(this, str::kDialogHelpButton);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_logo = new QLabel(this);

    setFixedSize(pixels(layout.dialog).size());
    place(m_start, layout.start);
    place(m_cancel, layout.cancel);
    place(m_help, layout.help);
    place(m_progress, layout.progress);
    // The logo is drawn at its own pixel size, its right edge on the Help button's, its top
    // where the template puts it.
    const QRect help = pixels(layout.help);
    const QRect logo = pixels(layout.logo);
    // QRect::right() is left + width - 1, hence the + 1: a Help button at 200 with width 75 ends
    // at 274, so the logo starts at 275 - 118 = 157 and ends at 274 too.
    m_logo->setGeometry(help.right() + 1 - kLogoWidth, logo.top(), kLogoWidth, kLogoHeight);
    m_logo->setPixmap(
        picture(pic::kLogo)
            .scaled(kLogoWidth, kLogoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    // Copied out because layout is a reference that need not outlive the constructor, while the
    // click comes later.
    const int context = layout.helpContext;
    connect(m_help, &QPushButton::clicked, this, [this, context] { emit helpRequested(context); });
}

void OperationDialog::offerCardCopy(history::HistoryStore& history, SettingsStore& settings,
                                    bool goOnWithoutHistory, std::function<int()> cardPage) {
    m_history = &history;
    m_goOnWithoutHistory = goOnWithoutHistory;
    m_cardPage = std::move(cardPage);
    // The copy is one more read of every frame: its wire time at the reader's 38,400 baud.
    const bool n64 = m_work.facts().CardMode() == CardMode::N64;
    const int seconds = n64 ? kN64CopySeconds : kPsCopySeconds;
    m_cardCopy = new QCheckBox(
        QString::fromStdString(str::format(str::kKeepCardCopy, std::to_string(seconds))), this);
    m_cardCopy->setObjectName("keepCardCopy");
    m_cardCopy->setChecked(settings.getInt(settings::kKeepCardCopy, 1) != 0);
    connect(m_cardCopy, &QCheckBox::toggled, this, [&settings](bool on) {
        settings.setInt(settings::kKeepCardCopy, on ? 1 : 0);
    });
    // Under everything the template places, across the dialog.
    const QSize size = this->size();
    const int height = pixels({0, 0, 0, kCardCopyRowUnits}).height();
    m_cardCopy->setGeometry(pixels({7, 0, 0, 0}).x(), size.height(),
                            size.width() - 2 * pixels({7, 0, 0, 0}).x(), height);
    setFixedSize(size.width(), size.height() + height + pixels({0, 0, 0, 4}).height());
}

QRect OperationDialog::pixels(const DialogRect& r) const {
    const QFontMetrics metrics(font());
    const int cx = metrics.averageCharWidth();
    const int cy = metrics.height();
    // Multiplying before the integer division keeps the fractions of a unit: with an average width
    // of 6, x = 3 gives 18 / 4 = 4, where 3 * (6 / 4) would give 3.
    return QRect(r.x * cx / kUnitsPerCharWidth, r.y * cy / kUnitsPerCharHeight,
                 r.width * cx / kUnitsPerCharWidth, r.height * cy / kUnitsPerCharHeight);
}

void OperationDialog::place(QWidget* w, const DialogRect& r) const {
    w->setGeometry(pixels(r));
}

Answer OperationDialog::ask(int textId, Buttons buttons, MessageIcon icon) {
    return m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                      std::string(str::text(textId)), buttons, icon});
}

bool OperationDialog::runOperation(ops::Operation op, std::function<void()> onDone) {
    // Progress is handed to the dialog through the work's way back to the window's thread, and
    // the dialog is looked at only there: progress for a dialog that is gone is dropped.
    const GuiPointer<OperationDialog> self(this);
    ops::ReaderWork& work = m_work;
    auto progress = [self, &work](int value, int maximum) {
        work.post([self, value, maximum] {
            if (OperationDialog* dialog = self.get())
                dialog->showProgress(value, maximum);
        });
    };
    std::shared_ptr<ops::WholeCardLog> log;
    if (m_history) {
        log = std::make_shared<ops::WholeCardLog>(*m_history, m_goOnWithoutHistory,
                                                  m_cardCopy && m_cardCopy->isChecked());
        log->setPage(m_cardPage ? m_cardPage() : -1);
    }
    auto wrapped = [op = std::move(op), progress, log](ops::OperationContext& context) {
        DialogProgressUser user(context.user, progress);
        ops::OperationContext own{context.reader, user, context.cancel,
                                  log ? log.get() : context.cardLog};
        op(own);
    };
    auto done = [self, onDone = std::move(onDone)] {
        if (!self.get())
            return;
        OperationDialog& dialog = *self.get();
        dialog.m_running = false;
        dialog.showProgress(0, 0);
        dialog.setIdleControlsEnabled(true);
        if (onDone)
            onDone();
        if (self.get() && dialog.m_closeWhenDone && dialog.isVisible())
            dialog.QDialog::reject();
    };
    setIdleControlsEnabled(false);
    m_running = true;
    m_closeWhenDone = false;
    if (!m_work.start(std::move(wrapped), std::move(done))) {
        m_running = false;
        setIdleControlsEnabled(true);
        return false;
    }
    return true;
}

void OperationDialog::setIdleControlsEnabled(bool enabled) {
    m_start->setEnabled(enabled);
    m_help->setEnabled(enabled);
    // The copy is decided as the operation starts.
    if (m_cardCopy)
        m_cardCopy->setEnabled(enabled);
    if (!enabled)
        m_cancel->setFocus();
}

void OperationDialog::showProgress(int value, int maximum) {
    m_transferring = maximum > 0;
    // The early return also keeps a maximum of 0 from setRange, where QProgressBar would take 0 to
    // 0 as a busy indicator.
    if (!m_transferring) {
        m_progress->hide();
        return;
    }
    m_progress->setRange(0, maximum);
    m_progress->setValue(value);
    m_progress->show();
}

void OperationDialog::onCancel() {
    if (!m_running) {
        QDialog::reject();
        return;
    }
    // Between transfers the operation is not cancelled: it runs to its end, and the done step then
    // closes the dialog.
    if (!m_transferring) {
        closeWhenDone();
        return;
    }
    const int question = cancelQuestion();
    // A question id of 0 skips the message box. Cancelling leaves the dialog open; the done step
    // makes it idle again.
    if (question == 0 || ask(question, Buttons::YesNo, MessageIcon::Warning) == Answer::Yes)
        m_work.cancel();
}

void OperationDialog::reject() {
    // The close request and Escape act as the Cancel button.
    onCancel();
}

} // namespace ombrel::ui
