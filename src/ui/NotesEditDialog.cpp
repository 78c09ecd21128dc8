/*
 * Edits a save's note in a modal dialog and hands the text back only when it was accepted.
 * editNoteText runs the dialog to its end and then reads the editor, so after Cancel the caller
 * gets no text at all. While the dialog is open, each change of the text passes through
 * keepWithinLength, which cuts whatever exceeds the limit from the end.
 */
#include "ui/NotesEditDialog.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/DialogParts.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ombrel::ui {

namespace {

// The length as the edit control counts it: a line break is two characters.
int storedLength(const QString& text) {
    // size() already counts each '\n' once, so adding their number makes it two: "ab\ncd" gives 5
    // + 1 = 6.
    return int(text.size() + text.count('\n'));
}

} // namespace

NotesEditDialog::NotesEditDialog(const QString& text, std::function<void()> help, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(this)), m_help(std::move(help)) {
    setObjectName("notesEditDialog");
    setWindowTitle(uiText(str::kNotesEditingCaption));
    m_edit->setObjectName("noteEdit");
    m_edit->setPlainText(text);
    m_edit->setTabChangesFocus(true);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &NotesEditDialog::keepWithinLength);

    auto* ok = new QPushButton(uiText(str::kOkButtonText), this);
    ok->setObjectName("noteOk");
    ok->setDefault(true);
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(uiText(str::kCancelButtonText), this);
    cancel->setObjectName("noteCancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* logo = new QLabel(this);
    logo->setPixmap(picture(pic::kLogo));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(logo);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);

    // The caret starts in the note.
    m_edit->setFocus();
    QTextCursor end = m_edit->textCursor();
    end.movePosition(QTextCursor::End);
    m_edit->setTextCursor(end);
}

void NotesEditDialog::keyPressEvent(QKeyEvent* event) {
    // The note's editor leaves F1 to the dialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && m_help) {
        m_help();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString NotesEditDialog::text() const {
    return m_edit->toPlainText();
}

void NotesEditDialog::keepWithinLength() {
    QString text = m_edit->toPlainText();
    if (storedLength(text) <= kMaxLength)
        return;
    // The length is taken anew after each cut, as the last character may count one or two: from
    // 256, cutting a final line break leaves 254.
    while (!text.isEmpty() && storedLength(text) > kMaxLength)
        text.chop(1);
    // Without the block, setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker block(m_edit);
    m_edit->setPlainText(text);
    // setPlainText puts the caret at the start; typing on at the limit would otherwise continue in
    // front of the note.
    QTextCursor end = m_edit->textCursor();
    end.movePosition(QTextCursor::End);
    m_edit->setTextCursor(end);
}

std::optional<std::string> editNoteText(const std::string& text, std::function<void()> help,
                                        QWidget* parent) {
    NotesEditDialog dialog(QString::fromStdString(text), std::move(help), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text().toStdString();
}

} // namespace ombrel::ui
