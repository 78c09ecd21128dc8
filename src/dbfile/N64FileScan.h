#pragma once
// Reading the saves of a .N64 database file: the pak tables of the pak image inside it.
#include "card/PakTables.h"
#include <filesystem>

namespace ombrel {

// Builds tables (with free pages) from the note table and inode table of the file's pak image,
// and keeps the two tables in directory. A file that cannot be opened leaves the tables reset
// and directory zero; false then. A short file reads as zeros past its end.
bool ScanN64File(const std::filesystem::path& path, PakTables& tables, PakDirectory& directory);
bool ScanN64File(const std::filesystem::path& path, PakTables& tables);

} // namespace ombrel
