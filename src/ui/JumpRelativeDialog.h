#pragma once
// Jump Relative: the number of pages (1 to 64) and the direction to move a multi-page card. The
// dialog has no default button; Enter acts as Forward, once per press (held keys repeat nothing).
// After a move, also a failed one, the dialog closes.
#include "ops/PageSwitch.h"
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace ombrel::ui {

class JumpRelativeDialog : public QDialog {
public:
    // move runs the page move and calls done when it is over.
    using Move = std::function<void(ops::PageMove move, std::function<void()> done)>;

    // user is told when the page count is not usable.
    JumpRelativeDialog(Move move, UserInteraction& user, std::function<void()> help,
                       QWidget* parent = nullptr);

    QLineEdit* countField() const { return m_count; }
    QPushButton* forwardButton() const { return m_forward; }
    QPushButton* backwardButton() const { return m_backward; }
    QPushButton* helpButton() const { return m_help; }

    // The Forward and Backward buttons: the count is checked, then the card moves.
    void moveBy(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(int textId, const char* name);

    Move m_move;
    UserInteraction& m_user;
    QLineEdit* m_count;
    QPushButton* m_forward;
    QPushButton* m_backward;
    QPushButton* m_cancel;
    QPushButton* m_help;
    bool m_keyHeld = false;
    bool m_moving = false;
};

} // namespace ombrel::ui
