#pragma once
// The Backup dialog: the target file, typed or chosen, and the backup of the whole card into it.
// A completed backup becomes the current database file of the card mode; a backup that stopped
// leaves an empty database under the name and the settings as they were.
#include "ui/FileOperationDialog.h"

namespace ombrel::ui {

class BackupDialog : public FileOperationDialog {
    Q_OBJECT
public:
    BackupDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                 FileStore& files, QWidget* parent = nullptr);

    // Start with the name in the field; askOverwrite false when the chooser asked already.
    void startBackup(bool askOverwrite);

protected:
    void start() override { startBackup(true); }
    void browse() override;
    int cancelQuestion() const override;
};

} // namespace ombrel::ui
