#pragma once
// The frame of the dialogs that work with a database file (Backup, Restore): a group box with
// the file name field, its label and the Browse button, the name taken from the current database
// file of the card mode, and the file chooser that Browse opens.
#include "platform/CardMode.h"
#include "ui/FileChooser.h"
#include "ui/OperationDialog.h"

class QLineEdit;

namespace ombrel {
class FileStore;
class SettingsStore;
} // namespace ombrel

namespace ombrel::ui {

class FileOperationDialog : public OperationDialog {
    Q_OBJECT
public:
    // The file controls of a template: the label's text (string id), the places, the longest name.
    struct FileControls {
        int labelId;
        DialogRect group, labelRect, field, browse;
        int maxNameLength;
    };

    QLineEdit* fileNameField() const { return m_name; }
    // How Browse asks for the file: the window's chooser; a file dialog by default.
    void setFileChooser(const FileChooser& chooser) { m_chooser = &chooser; }
    QPushButton* browseButton() const { return m_browse; }

protected:
    FileOperationDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                        FileStore& files, const Layout& layout, const FileControls& controls,
                        QWidget* parent);

    void setIdleControlsEnabled(bool enabled) override;
    // Browse: the chooser with its title, the mode's file type (and the file types of
    // moreFiltersId, when not 0) and the mode's folder. True when a file was chosen: its path is
    // then in the field.
    bool chooseFile(int titleId, FileChoice::Purpose purpose, int moreFiltersId = 0);
    virtual void browse() = 0;
    std::string fileName() const;

    SettingsStore& m_settings;
    FileStore& m_files;
    CardMode m_mode;

private:
    const FileChooser* m_chooser = &FileChooser::dialogs();
    QLineEdit* m_name;
    QPushButton* m_browse;
};

} // namespace ombrel::ui
