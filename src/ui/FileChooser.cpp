/*
 * Asks the user for a path and hands it back as text, empty when nothing was chosen. A choice
 * without a folder gets a start folder filled in, is answered by the answerer if one is set or
 * else by a Qt dialog, and then has the folder of its answer stored for the next such choice. A
 * choice that brings its own folder neither reads nor changes the stored one. While the dialog is
 * open, picking another filter rewrites the name field through nameForFilterEntry.
 */
#include "ui/FileChooser.h"
#include "platform/SettingsStore.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace ombrel::ui {

QString nameForFilterEntry(const FileChoice& choice, int entry, const QString& typed) {
    if (entry < 0 || entry >= choice.filterNames.size())
        return typed;
    const QString suggested = choice.filterNames.at(entry);
    // value() gives an empty string when the suffix list is shorter than the name list, and such
    // an entry then takes its suggested name below.
    const QString suffix = choice.filterSuffixes.value(entry);
    if (typed.isEmpty() || choice.filterNames.contains(typed) || suffix.isEmpty())
        return suggested;
    // With suffixes "GME" and "N64", typing "my.gme" and picking the N64 entry chops four
    // characters and gives "my.N64". Typing "my.old" gives "my.old.N64", as "old" is no entry's
    // suffix.
    QString base = typed;
    const QString typedSuffix = QFileInfo(typed).suffix();
    if (!typedSuffix.isEmpty() && choice.filterSuffixes.contains(typedSuffix, Qt::CaseInsensitive))
        base.chop(typedSuffix.size() + 1);
    return base + '.' + suffix;
}

QString FileChooser::startFolder() const {
    if (m_settings) {
        // The stored folder may have been removed since, so it counts only while it is still a
        // directory.
        const QString last = QString::fromStdString(m_settings->getString(settings::kFilesPath));
        if (!last.isEmpty() && QFileInfo(last).isDir())
            return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void FileChooser::remember(const FileChoice& choice, const QString& answer) const {
    if (!m_settings || answer.isEmpty())
        return;
    // Several files come a line each; the first is enough to find the folder.
    const QString first = answer.section('\n', 0, 0);
    const QString folder =
        choice.purpose == FileChoice::Purpose::Folder ? first : QFileInfo(first).absolutePath();
    m_settings->setString(settings::kFilesPath, folder.toStdString());
}

QString FileChooser::choose(const FileChoice& asked, QWidget* parent) const {
    FileChoice choice = asked;
    const bool ownFolder = !choice.initialFolder.isEmpty();
    // Filled in before the answerer is asked, so it sees the same start folder as the dialog
    // would.
    if (!ownFolder)
        choice.initialFolder = startFolder();
    const QString answer = m_answerer ? m_answerer(choice) : showDialog(choice, parent);
    if (!ownFolder)
        remember(choice, answer);
    return answer;
}

QString FileChooser::showDialog(const FileChoice& choice, QWidget* parent) {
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
        // The references to dialog and choice hold because the connection ends with the dialog,
        // which does not outlive this call.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &choice](const QString& filter) {
                             // The position in the dialog's filters serves as index into
                             // filterNames and filterSuffixes, so these lists must keep the order
                             // of choice.filter.
                             const qsizetype at = dialog.nameFilters().indexOf(filter);
                             if (at < 0 || at >= choice.filterNames.size())
                                 return;
                             // What the name field holds now: a suggestion, or the user's own.
                             const QStringList named = dialog.selectedFiles();
                             const QString typed =
                                 named.isEmpty() ? QString() : QFileInfo(named.front()).fileName();
                             dialog.setDefaultSuffix(choice.filterSuffixes.value(at));
                             dialog.selectFile(nameForFilterEntry(choice, int(at), typed));
                         });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (choice.purpose == FileChoice::Purpose::ExistingFiles)
        return dialog.selectedFiles().join('\n');
    return dialog.selectedFiles().constFirst();
}

const FileChooser& FileChooser::dialogs() {
    // It has neither answerer nor settings, so it starts in the documents or home folder and
    // remembers nothing.
    static const FileChooser chooser;
    return chooser;
}

} // namespace ombrel::ui
