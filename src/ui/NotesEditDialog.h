#pragma once
// The "Notes Editing" dialog: the note of a save as editable text, OK to take it, Cancel to
// leave it. The text holds at most 255 characters, a line break counting two (as stored, a
// line break is a mark on the character before it, but the text shows it as two characters).
// The help key (F1) asks for the help of notes.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace ombrel::ui {

class NotesEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;

    // help shows the help of notes (the help key); none leaves the key without effect.
    NotesEditDialog(const QString& text, std::function<void()> help = {},
                    QWidget* parent = nullptr);

    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepWithinLength();

    QPlainTextEdit* m_edit;
    std::function<void()> m_help;
};

// Shows the dialog modally with the note's text; the edited text after OK, nothing after Cancel.
std::optional<std::string> editNoteText(const std::string& text, std::function<void()> help,
                                        QWidget* parent);

} // namespace ombrel::ui
