#pragma once
// The application's commands: the status pre-check and the CardFormatted refusal before the
// whole-card dialogs, the Copy and Paste questions, the routing of Delete, Refresh and Exit, and
// the About box. The menu and the command bar run them by command id.
#include "platform/UserInteraction.h"
#include <QString>
#include <functional>

namespace ombrel::ops {
class ReaderWork;
}

namespace ombrel::ui {
class MainWindow;
}

namespace ombrel::app {

class AppCommands {
public:
    AppCommands(ui::MainWindow& window, ops::ReaderWork& work, UserInteraction& user);

    // The dialogs of the whole-card operations and of the e-mail launcher, by command id; they
    // open here once their checks passed.
    // file: the file the dialog starts with (Restore from a dropped file); empty for its own.
    void setDialogOpener(std::function<void(int commandId, const QString& file)> open) {
        m_openDialog = std::move(open);
    }

    // Runs a command; ids the application does not handle are ignored.
    void run(int commandId);
    // Restore, with file in the dialog's name field.
    void restoreFrom(const QString& file);

    // GetStatus before a whole-card dialog, on the reader's worker; passed runs afterwards unless
    // no card is in (the user is told then). False when the reader is taken by another command.
    bool statusPreCheck(std::function<void()> passed);

private:
    void wholeCardCommand(int commandId, bool needsFormattedCard, const QString& file = {});
    bool confirm(int textId);
    void showAbout();
    bool n64Mode() const;

    ui::MainWindow& m_window;
    ops::ReaderWork& m_work;
    UserInteraction& m_user;
    std::function<void(int, const QString&)> m_openDialog;
};

} // namespace ombrel::app
