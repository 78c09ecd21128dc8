#pragma once
// The E-mail dialog: the client list, the editable "Run:" command line, Browse, Launch, Cancel
// and Help over the launcher's state. Launch and closing from the frame store the choice; Cancel
// (and Esc) store nothing.
#include "ops/MailLauncher.h"
#include "ui/FileChooser.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ombrel::ui {

class MailDialog : public QDialog {
public:
    MailDialog(ops::MailLauncher& launcher, UserInteraction& user, std::function<void()> help,
               QWidget* parent = nullptr);

    // How Browse asks for the program: the window's chooser; a file dialog by default.
    void setFileChooser(const FileChooser& chooser) { m_chooser = &chooser; }

    QComboBox* clientList() const { return m_clients; }
    QLineEdit* runField() const { return m_run; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* launchButton() const { return m_launch; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showMembers();
    void takeField();
    void clientChosen(int index);
    void browse();
    void launch();

    ops::MailLauncher& m_launcher;
    UserInteraction& m_user;
    const FileChooser* m_chooser = &FileChooser::dialogs();
    QComboBox* m_clients;
    QLineEdit* m_run;
    QPushButton* m_browse;
    QPushButton* m_launch;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

} // namespace ombrel::ui
