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
    switch (choice.purpose) {
    case FileChoice::Purpose::Existing:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileChoice::Purpose::ExistingFiles:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileChoice::Purpose::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    case FileChoice::Purpose::Name:
    case FileChoice::Purpose::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    }
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    if (!choice.initialName.isEmpty())
        dialog.selectFile(choice.initialName);
    if (!choice.filterNames.isEmpty()) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &choice](const QString& filter) {
                             const qsizetype at = dialog.nameFilters().indexOf(filter);
                             if (at < 0 || at >= choice.filterNames.size())
                                 return;
                             dialog.setDefaultSuffix(choice.filterSuffixes.value(at));
                             dialog.selectFile(choice.filterNames.at(at));
                         });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (choice.purpose == FileChoice::Purpose::ExistingFiles)
        return dialog.selectedFiles().join('\n');
    return dialog.selectedFiles().constFirst();
}

const FileChooser& FileChooser::dialogs() {
    static const FileChooser chooser;
    return chooser;
}

} // namespace ombrel::ui
