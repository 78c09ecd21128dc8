/*
 * Copies at most 64 header bytes into a zeroed buffer, from which tablesFromHeader then fills the
 * tables.
 */
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeHeader.h"
#include <algorithm>

namespace ombrel::db::gme {

void ScanFileDirectory(ConstBytes file, ps::DirectoryTables& tables) {
    DatabaseHeaderBytes header{};
    std::copy_n(file.begin(), std::min(file.size(), header.size()), header.begin());
    tablesFromHeader(header, tables);
}

} // namespace ombrel::db::gme
