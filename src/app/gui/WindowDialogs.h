#pragma once
// The dialogs that the window's commands open once their checks passed: Backup, Restore,
// Re-format and Duplicate over the operation worker, and the e-mail launcher. Each opens over the
// window, one at a time, and is deleted when closed; what it asks of the window (help, reading the
// card again, listing the database file again) goes to the window.
#include "history/HistoryStore.h"
#include "ops/MailLauncher.h"
#include "platform/UserInteraction.h"
#include "platform/desktop/DesktopMailPrograms.h"
#include <QPointer>
#include <QString>

class QDialog;

namespace ombrel {
class FileStore;
class SettingsStore;
} // namespace ombrel

namespace ombrel::ops {
class ReaderWork;
}

namespace ombrel::ui {
class MainWindow;
class OperationDialog;
} // namespace ombrel::ui

namespace ombrel::app {

class WindowDialogs {
public:
    // The dialogs run their operations as the reader's work. history: where the whole-card
    // writes are recorded, with the copy of the card their dialogs offer to keep first.
    WindowDialogs(ui::MainWindow& window, ops::ReaderWork& work, SettingsStore& settings,
                  UserInteraction& user, FileStore& files,
                  history::HistoryStore* history = nullptr);

    // Opens the dialog of a command id (Backup, Restore, Duplicate, Re-format, E-mail); other
    // ids, and any id while a dialog is open, are ignored. file, when not empty, takes the place
    // of the current database file in the dialog's name field.
    void open(int commandId, const QString& file = {});
    // The dialog that is open, if any.
    QDialog* current() const { return m_current; }

private:
    ui::OperationDialog* operationDialog(int commandId);
    // The dialog, with "Keep a copy of the card first" when there is a history.
    ui::OperationDialog* withCardCopy(ui::OperationDialog* dialog);

    ui::MainWindow& m_window;
    ops::ReaderWork& m_work;
    SettingsStore& m_settings;
    UserInteraction& m_user;
    FileStore& m_files;
    history::HistoryStore* m_history;
    DesktopMailPrograms m_mailPrograms;
    ops::MailLauncher m_mail;
    QPointer<QDialog> m_current;
};

} // namespace ombrel::app
