#pragma once
// The block tables of a .GME file, built from its header mirrors. The file is opened for this
// one read and closed again.
#include "card/PsDirectory.h"
#include <filesystem>

namespace ombrel::db::gme {

// Fills the tables from the file's header. When the file cannot be opened the tables are left
// as they were and the result is false. A file shorter than its header reads as zeros beyond
// its end.
bool ScanFileDirectory(const std::filesystem::path& path, ps::DirectoryTables& tables);

} // namespace ombrel::db::gme
