#pragma once
// The Restore dialog: the source file, typed or chosen, and the writing of its card image onto
// the card. Once the transfer ran, the card is read again and the file becomes the current
// database file of the card mode.
#include "ui/FileOperationDialog.h"

namespace ombrel::ui {

class RestoreDialog : public FileOperationDialog {
    Q_OBJECT
public:
    RestoreDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                  FileStore& files, QWidget* parent = nullptr);

    // Start with the name in the field, without looking at the reader's state (Browse).
    void startRestore();

protected:
    void start() override;
    void browse() override;
    int cancelQuestion() const override;
};

} // namespace ombrel::ui
