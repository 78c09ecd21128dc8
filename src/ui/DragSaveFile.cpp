#include "ui/DragSaveFile.h"
#include "convert/SingleSave.h"
#include <QDir>

namespace ombrel::ui {

QString fileNameOfTitle(const QString& title) {
    QString name;
    for (const QChar c : title.trimmed())
        name += (c == '/' || c == '\\' || c.category() == QChar::Other_Control) ? QChar('_') : c;
    while (name.startsWith('.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("save") : name;
}

QString writeDragSaveFile(FileStore& files, const std::filesystem::path& database,
                          const ops::Listing& listing, int index, const QString& folder) {
    if (index < 0 || std::size_t(index) >= listing.entries.size())
        return {};
    const ops::ListingEntry& entry = listing.entries[std::size_t(index)];
    if (entry.count == 0 || entry.unreadable)
        return {};
    // A PlayStation save is named after its first block's entry, which shows the title.
    int titleIndex = index;
    while (titleIndex > 0 &&
           listing.entries[std::size_t(titleIndex)].kind != ops::EntryKind::Title &&
           listing.entries[std::size_t(titleIndex)].kind != ops::EntryKind::Note)
        --titleIndex;
    const bool n64 = listing.mode == CardMode::N64;
    const FileBytes file = files.read(database, kMaxStoredFileSize);
    if (!file.ok())
        return {};
    const convert::SaveResult save = convert::exportSave(
        file.bytes, n64 ? convert::ImageKind::N64Database : convert::ImageKind::GmeDatabase,
        entry.position, convert::SaveForm::WithDirectory);
    if (!save.refusal.empty())
        return {};
    const QString title = QString::fromStdString(listing.entries[std::size_t(titleIndex)].text);
    const QString path = QDir(folder).filePath(
        fileNameOfTitle(title) + (n64 ? QStringLiteral(".note") : QStringLiteral(".mcs")));
    if (files.commit(path.toStdString(), save.bytes))
        return {};
    return path;
}

} // namespace ombrel::ui
