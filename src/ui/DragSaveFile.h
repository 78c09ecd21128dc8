#pragma once
// A save dragged from a panel onto a file manager: the name it gets, and the save an entry of the
// file's listing belongs to, written as a .mcs (PlayStation) or .note (N64) file named after its
// title.
#include "ops/Listing.h"
#include "platform/FileStore.h"
#include <QString>
#include <filesystem>
#include <string>

namespace ombrel::ui {

// The save file a drag offers: its path, or why it could not be made.
struct [[nodiscard]] DragSaveFile {
    QString path;        // empty when no file is offered
    std::string failure; // why the file could not be made; empty when none was due
};

// Writes the save of entry `index` of listing (the listing of database) into folder. No file
// and no failure when the entry holds no save; a failure when the database file could not be
// read, the save not exported, or the file not written.
DragSaveFile writeDragSaveFile(FileStore& files, const std::filesystem::path& database,
                               const ops::Listing& listing, int index, const QString& folder);

// The file name a save dragged out of a listing gets: its title with the .mcs (PlayStation) or
// .note (N64) extension. Empty when entry `index` holds no save.
QString dragSaveFileName(const ops::Listing& listing, int index);

// A title made fit to be a file name: no folder separators or control characters, never empty.
QString fileNameOfTitle(const QString& title);

} // namespace ombrel::ui
