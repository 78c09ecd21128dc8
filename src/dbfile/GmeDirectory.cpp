#include "dbfile/GmeDirectory.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/GmeHeader.h"

namespace ombrel::db::gme {

bool ScanFileDirectory(const std::filesystem::path& path, ps::DirectoryTables& tables) {
    DatabaseFile file;
    if (!file.open(path, DatabaseFile::Mode::Read))
        return false;
    DatabaseHeaderBytes header{};
    if (!file.read(0, header))
        return false;
    file.close();
    tablesFromHeader(header, tables);
    return true;
}

} // namespace ombrel::db::gme
