#pragma once
// The Restore dialog: the source file, typed or chosen, and the writing of its card image onto
// the card. Once the transfer ran, the card is read again and the file becomes the current
// database file of the card mode. A card or pak image of another program is restored as the
// database file a backup of that card would make (from a file of four paks, the pak asked for);
// it does not become the current file.
#include "ui/FileOperationDialog.h"
#include "ui/PakChoice.h"

namespace ombrel::ui {

class RestoreDialog : public FileOperationDialog {
    Q_OBJECT
public:
    RestoreDialog(ops::ReaderWork& work, SettingsStore& settings, UserInteraction& user,
                  FileStore& files, QWidget* parent = nullptr);

    // Start with the name in the field, without looking at the reader's state (Browse).
    void startRestore();
    // The choice of a pak of a file of four (tests script it).
    void setPakChooser(PakChooser chooser) { m_pakChooser = std::move(chooser); }
    // The dialog's template, which the finish of a stopped restore shares.
    static const Layout& restoreLayout();
    static const FileControls& restoreControls();

protected:
    void start() override;
    void browse() override;
    int cancelQuestion() const override;

private:
    // The pak of a file of four to restore: 1 for any other file, 0 when the user cancelled.
    int pakToRestore(const std::string& name);

    PakChooser m_pakChooser;
};

} // namespace ombrel::ui
