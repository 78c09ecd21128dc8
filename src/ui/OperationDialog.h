#pragma once
// The frame shared by the whole-card dialogs (Backup, Restore, Re-Format, Duplicate): the Start,
// Cancel and Help buttons, the progress bar and the logo, laid out in dialog units, and the run
// of the dialog's operation on the operation worker.
//
// While the operation runs, the window stays live: the worker reads and writes the card and asks
// the user through the window's user interaction. The operation's progress comes back here: a
// maximum above 0 shows the bar and marks the transfer as running (the Cancel button then asks
// first and stops the operation at its next frame), a maximum of 0 hides it.
#include "history/HistoryStore.h"
#include "ops/Operation.h"
#include "platform/SettingsStore.h"
#include "ops/ReaderWork.h"
#include "platform/UserInteraction.h"
#include "ui/DialogParts.h"
#include <QDialog>
#include <QFont>
#include <QRect>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrel::ui {

// A dialog template's numbers: its size, and the place of each control, in dialog units.
struct DialogRect {
    int x, y, width, height;
};

class OperationDialog : public QDialog {
    Q_OBJECT
public:
    // A dialog's template: caption (string id), size and the shared controls, and its help context.
    struct Layout {
        int captionId = 0;
        DialogRect dialog, start, cancel, help, progress, logo;
        int helpContext = 0;
    };
    // The logo's size in pixels once the dialog is up.
    static constexpr int kLogoWidth = 118;
    static constexpr int kLogoHeight = 36;

    // True from Start until the operation has ended.
    bool running() const { return m_running; }

    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* logo() const { return m_logo; }
    // "Keep a copy of the card first", once offered; none before.
    QCheckBox* cardCopyBox() const { return m_cardCopy; }

    // A dialog that writes the whole card: the checkbox under the template's controls, checked
    // as the setting says (on at first) and remembered there, with the time the copy adds; the
    // operation is then recorded in history, with the whole card kept first while it is checked.
    // cardPage: the page of a multi-page card the window counted (-1: not known), for the record.
    void offerCardCopy(history::HistoryStore& history, SettingsStore& settings,
                       bool goOnWithoutHistory, std::function<int()> cardPage = {});

    // Pixels of a rectangle in dialog units, by the dialog font: a horizontal unit is a quarter
    // of its average character width, a vertical unit an eighth of its height.
    QRect pixels(const DialogRect& r) const;

    // Every frame the operation writes is read back (the user's setting; on by default).
    void setVerifyWrites(bool on) { m_verifyWrites = on; }
    bool verifyWrites() const { return m_verifyWrites; }

signals:
    // The frames written were read back, which added ms milliseconds to the operation.
    void readBackTimed(int ms);
    // Help at the dialog's context was asked for.
    void helpRequested(int context);
    // The card was written: the card panel is to read it again.
    void cardRefreshRequested();
    // The current database file changed or was rewritten: the file panel is to list it again.
    void databaseFileChanged();

protected:
    // The dialog never reads the work's reader itself, since a poll may be using it at any
    // time: it reads the facts the reader's last job left.
    OperationDialog(ops::ReaderWork& work, UserInteraction& user, const Layout& layout,
                    QWidget* parent);

    // Runs op on the reader's work, with the dialog's progress in its user interaction; onDone runs
    // on the window's thread after it ended. False when the worker was busy.
    bool runOperation(ops::Operation op, std::function<void()> onDone);
    // The buttons that Start disables while the operation runs (Start and Help, and the dialog's
    // own), and the control that has the focus meanwhile.
    virtual void setIdleControlsEnabled(bool enabled);
    // The Cancel button or a close request while frames are transferred: the question asked,
    // 0 for none (the operation is stopped at once).
    virtual int cancelQuestion() const = 0;
    // A Cancel while the operation runs but transfers nothing: the dialog closes once it ended.
    void closeWhenDone() { m_closeWhenDone = true; }

    // Shows a message box with the program's caption through the window's user interaction.
    Answer ask(int textId, Buttons buttons, MessageIcon icon);
    // Places a control of the template (dialog units).
    void place(QWidget* w, const DialogRect& r) const;
    ops::ReaderWork& work() { return m_work; }
    // The reader's state as its last job left it.
    ops::ReaderFacts reader() const { return m_work.facts(); }
    UserInteraction& user() { return m_user; }

    virtual void start() = 0;
    virtual void onCancel();
    void reject() override;

private:
    void showProgress(int value, int maximum);

    ops::ReaderWork& m_work;
    UserInteraction& m_user;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QProgressBar* m_progress;
    QLabel* m_logo;
    QCheckBox* m_cardCopy = nullptr;
    history::HistoryStore* m_history = nullptr;
    bool m_goOnWithoutHistory = false;
    std::function<int()> m_cardPage;
    bool m_running = false;
    bool m_transferring = false;
    bool m_closeWhenDone = false;
    bool m_closing = false;
    bool m_verifyWrites = true;
};

} // namespace ombrel::ui
