/*
 * Turns a command id into a dialog that is wired to the main window and opened without blocking
 * the caller. The open call lets one dialog exist at a time, has operationDialog build the one for
 * the id, then connects its signals, applies settings and shows it. Dialogs that write a whole
 * card pass through withCardCopy on the way. The mail dialog takes a separate branch because it
 * shares a long-lived launcher instead of the reader's work.
 */
#include "app/gui/WindowDialogs.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include "ui/BackupDialog.h"
#include "ui/CardPanel.h"
#include "ui/DuplicateDialog.h"
#include "ui/FileOperationDialog.h"
#include "ui/HelpContexts.h"
#include "ui/MailDialog.h"
#include "ui/MainWindow.h"
#include "ui/ReformatDialog.h"
#include "ui/RestoreDialog.h"
#include <QLineEdit>

namespace ombrel::app {

WindowDialogs::WindowDialogs(ui::MainWindow& window, ops::ReaderWork& work, SettingsStore& settings,
                             UserInteraction& user, FileStore& files,
                             history::HistoryStore* history)
    : m_window(window), m_work(work), m_settings(settings), m_user(user), m_files(files),
      m_history(history),
      m_mail(settings, m_mailPrograms) {
    // The launcher's pause is mapped to the window's operation bracket: true starts an operation,
    // false ends it, so the two calls must stay paired.
    m_mail.setPollPause([this](bool paused) {
        if (paused)
            m_window.operationStarts();
        else
            m_window.operationEnds();
    });
}

ui::OperationDialog* WindowDialogs::operationDialog(int commandId) {
    switch (commandId) {
    case str::kCmdBackup:
        return new ui::BackupDialog(m_work, m_settings, m_user, m_files, &m_window);
    case str::kCmdRestore:
        return withCardCopy(new ui::RestoreDialog(m_work, m_settings, m_user, m_files, &m_window));
    case str::kCmdReformat:
        return withCardCopy(new ui::ReformatDialog(m_work, m_user, &m_window));
    case str::kCmdDuplicate:
        return withCardCopy(
            new ui::DuplicateDialog(m_work, m_user, std::make_shared<SystemClock>(), &m_window));
    default:
        return nullptr;
    }
}

ui::OperationDialog* WindowDialogs::withCardCopy(ui::OperationDialog* dialog) {
    // Without a history the dialog is returned unchanged. The card page is passed as a callback,
    // so it is looked up when the dialog asks, not when it is built.
    if (m_history)
        dialog->offerCardCopy(*m_history, m_settings,
                              m_settings.getInt(settings::kHistoryOptional, 0) != 0,
                              [this] { return m_window.cardPage(); });
    return dialog;
}

void WindowDialogs::open(int commandId, const QString& file) {
    // The pointer is a QPointer, which becomes null when the dialog is deleted, so nothing has to
    // reset it before the next command.
    if (m_current)
        return;
    QDialog* dialog = nullptr;
    if (commandId == str::kCmdEmail) {
        auto* mail = new ui::MailDialog(
            m_mail, m_user, [this] { m_window.showHelpContext(ui::help::kEmail); }, &m_window);
        mail->setFileChooser(m_window.fileChooser());
        dialog = mail;
    } else if (ui::OperationDialog* operation = operationDialog(commandId)) {
        // Only dialogs that work on a file have a name field; for the others the file argument is
        // dropped.
        if (auto* withFile = qobject_cast<ui::FileOperationDialog*>(operation)) {
            withFile->setFileChooser(m_window.fileChooser());
            if (!file.isEmpty())
                withFile->fileNameField()->setText(file);
        }
        QObject::connect(operation, &ui::OperationDialog::helpRequested, &m_window,
                         &ui::MainWindow::showHelpContext);
        QObject::connect(operation, &ui::OperationDialog::cardRefreshRequested, &m_window,
                         [this] { m_window.cardPanel()->Refresh(); });
        QObject::connect(operation, &ui::OperationDialog::databaseFileChanged, &m_window,
                         &ui::MainWindow::listDatabaseFileAgain);
        operation->setVerifyWrites(m_settings.getInt(settings::kVerifyWrites, 1) != 0);
        // Milliseconds are rounded to the nearest second: 1499 gives 1, 1500 gives 2, and anything
        // under 500 gives 0.
        QObject::connect(operation, &ui::OperationDialog::readBackTimed, &m_window, [this](int ms) {
            m_window.showStatusLine(QString::fromStdString(
                str::format(str::kReadBackTook, std::to_string((ms + 500) / 1000))));
        });
        operation->setObjectName(QStringLiteral("operationDialog%1").arg(commandId));
        dialog = operation;
    }
    if (!dialog)
        return;
    // Deletion on close also clears m_current. Without it a closed dialog would live on as the
    // window's child and block every later open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_current = dialog;
    dialog->open();
}

} // namespace ombrel::app
