/*
 * Names the save behind a listing entry and exports it under that name into a folder. The name is
 * worked out first, and an empty one means there is nothing to export, so no file is written and
 * no failure reported.
 */
#include "ui/DragSaveFile.h"
#include "ops/FileTools.h"
#include <QDir>

namespace ombrel::ui {

// Leading dots go last, after the replacements: "../a" becomes ".._a" and then "_a". A title of
// dots alone ends up empty and becomes "save".
QString fileNameOfTitle(const QString& title) {
    QString name;
    for (const QChar c : title.trimmed())
        name += (c == '/' || c == '\\' || c.category() == QChar::Other_Control) ? QChar('_') : c;
    while (name.startsWith('.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("save") : name;
}

QString dragSaveFileName(const ops::Listing& listing, int index) {
    if (index < 0 || std::size_t(index) >= listing.entries.size())
        return {};
    const ops::ListingEntry& entry = listing.entries[std::size_t(index)];
    if (entry.count == 0 || entry.unreadable)
        return {};
    // A PlayStation save is named after its first block's entry, which shows the title.
    int titleIndex = index;
    // Walks back to the nearest title or note entry, stopping at entry 0 at the latest: with a
    // title at 3, index 5 goes to 4, then 3.
    while (titleIndex > 0 &&
           listing.entries[std::size_t(titleIndex)].kind != ops::EntryKind::Title &&
           listing.entries[std::size_t(titleIndex)].kind != ops::EntryKind::Note)
        --titleIndex;
    const ops::ListingEntry& named = listing.entries[std::size_t(titleIndex)];
    const QString title =
        QString::fromStdString(named.kind == ops::EntryKind::Note ? named.noteName : named.text);
    return fileNameOfTitle(title) +
           (listing.mode == CardMode::N64 ? QStringLiteral(".note") : QStringLiteral(".mcs"));
}

DragSaveFile writeDragSaveFile(FileStore& files, const std::filesystem::path& database,
                               const ops::Listing& listing, int index, const QString& folder) {
    const QString name = dragSaveFileName(listing, index);
    if (name.isEmpty())
        return {};
    // Written as Tools > Export writes it; a file already there (from an earlier drag) is
    // replaced.
    const QString path = QDir(folder).filePath(name);
    // The non-empty name has already proved the index valid. The export takes the position of the
    // dragged entry itself, not of the title entry that named the file.
    const ops::ToolResult exported =
        ops::exportSaveFile(files, database, ops::databaseKind(listing.mode),
                            listing.entries[std::size_t(index)].position, path.toStdString(), true);
    if (!exported.done)
        return {{}, exported.text};
    return {path, {}};
}

} // namespace ombrel::ui
