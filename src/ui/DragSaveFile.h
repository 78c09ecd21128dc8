#pragma once
// A save dragged from a panel onto a file manager: the name it gets, and the save an entry of the
// file's listing belongs to, written as a .mcs (PlayStation) or .note (N64) file named after its
// title.
#include "ops/Listing.h"
#include "platform/FileStore.h"
#include <QString>
#include <filesystem>

namespace ombrel::ui {

// Writes the save of entry `index` of listing (the listing of database) into folder and gives
// the file's path; empty when the entry holds no save or a file could not be read or written.
QString writeDragSaveFile(FileStore& files, const std::filesystem::path& database,
                          const ops::Listing& listing, int index, const QString& folder);

// The file name a save dragged out of a listing gets: its title with the .mcs (PlayStation) or
// .note (N64) extension. Empty when entry `index` holds no save.
QString dragSaveFileName(const ops::Listing& listing, int index);

// A title made fit to be a file name: no folder separators or control characters, never empty.
QString fileNameOfTitle(const QString& title);

} // namespace ombrel::ui
