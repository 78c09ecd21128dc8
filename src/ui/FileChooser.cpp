/*
 * Asks for one file, through the answerer when one is set and through a modal Qt dialog otherwise;
 * both give an empty string for no choice.
 */
#include "ui/FileChooser.h"
#include <QFileDialog>

namespace ombrel::ui {

QString FileChooser::choose(const FileChoice& choice, QWidget* parent) const {
    if (m_answerer)
        return m_answerer(choice);
    QFileDialog dialog(parent, choice.title, choice.initialFolder, choice.filter);
    dialog.setObjectName("fileChooserDialog");
    dialog.setAcceptMode(choice.purpose == FileChoice::Purpose::Save ? QFileDialog::AcceptSave
                                                                     : QFileDialog::AcceptOpen);
    // Only Existing insists on a file that is there. Name pairs AnyFile with the open mode, so a
    // new name can be typed without the overwrite question that Save brings.
    dialog.setFileMode(choice.purpose == FileChoice::Purpose::Existing ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.initialName.isEmpty())
        dialog.selectFile(choice.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

const FileChooser& FileChooser::dialogs() {
    // Built on first use and kept until the program ends, so pointers to it stay valid.
    static const FileChooser chooser;
    return chooser;
}

} // namespace ombrel::ui
