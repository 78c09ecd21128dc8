/*
 * Asks for a number of pages and carries out one move forward or backward by it, through a
 * function given by the caller. Both buttons and the Enter key lead to moveBy(), which checks the
 * count, locks the dialog and closes it once the move reports its end. An event filter on the
 * dialog and its children sees the keys first and lets one held key act only once.
 */
#include "ui/JumpRelativeDialog.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ombrel::ui {

JumpRelativeDialog::JumpRelativeDialog(Move move, UserInteraction& user, std::function<void()> help,
                                       QWidget* parent)
    : QDialog(parent), m_move(std::move(move)), m_user(user), m_count(new QLineEdit(this)),
      m_forward(addButton(str::kJumpForwardButton, "forward")),
      m_backward(addButton(str::kJumpBackwardButton, "backward")),
      m_cancel(addButton(str::kDialogCancelButton, "cancel")),
      m_help(addButton(str::kDialogHelpButton, "help")) {
    setObjectName("jumpRelativeDialog");
    setWindowTitle(uiText(str::kJumpRelativeCaption));

    m_count->setObjectName("pageCount");
    m_count->setText(QStringLiteral("1"));
    // Room for 6.25 average characters. The multiplication comes first to keep the fraction: a
    // width of 7 gives 175 / 4 = 43, where 25 / 4 taken alone would give 42.
    m_count->setMaximumWidth(fontMetrics().averageCharWidth() * 25 / 4);
    auto* label = new QLabel(uiText(str::kJumpPagesLabel), this);
    QLabel* logo = makeLogo(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(m_forward, 0, 2);
    grid->addWidget(m_cancel, 0, 3);
    grid->addWidget(m_backward, 1, 2);
    grid->addWidget(m_help, 1, 3);
    // The logo's right edge lines up with the Help button's.
    grid->addWidget(logo, 2, 2, 1, 2, Qt::AlignRight);

    connect(m_forward, &QPushButton::clicked, this, [this] { moveBy(true); });
    connect(m_backward, &QPushButton::clicked, this, [this] { moveBy(false); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [help = std::move(help)] {
        if (help)
            help();
    });

    // Every key the dialog sees passes the key watch first.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installEventFilter(this);
    m_count->setFocus();
    m_count->selectAll();
}

QPushButton* JumpRelativeDialog::addButton(int textId, const char* name) {
    auto* button = new QPushButton(uiText(textId), this);
    button->setObjectName(name);
    // No default button: Enter is the key watch's.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void JumpRelativeDialog::moveBy(bool forward) {
    if (m_moving)
        return;
    const auto pages = ops::jumpPageCount(m_count->text().toStdString());
    if (!pages) {
        m_user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                   std::string(str::text(str::kJumpPagesInvalid)), Buttons::Ok,
                                   MessageIcon::Warning});
        // The message box may have taken the key's release.
        m_keyHeld = false;
        m_count->setFocus();
        m_count->selectAll();
        return;
    }
    // Stays set, since the dialog serves a single move; an invalid count returns before this and
    // can be corrected.
    m_moving = true;
    setEnabled(false);
    // The move may end after the dialog was deleted; the pointer is then null and nothing is
    // accepted.
    QPointer<JumpRelativeDialog> self(this);
    m_move(ops::jumpMove(forward, *pages), [self] {
        if (self)
            self->accept();
    });
}

bool JumpRelativeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // While a key is down, further presses of Enter are swallowed and other keys pass on.
        // Holding Enter thus moves once, and typing digits still repeats.
        if (key->isAutoRepeat() || m_keyHeld)
            return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        m_keyHeld = true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            moveBy(true);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat also sends releases, which must not count as the key being let go.
        if (!key->isAutoRepeat())
            m_keyHeld = false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrel::ui
