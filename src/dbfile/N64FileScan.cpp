#include "dbfile/N64FileScan.h"
#include "dbfile/DatabaseFile.h"
#include "dbfile/DbLayout.h"

namespace ombrel {

bool ScanN64File(const std::filesystem::path& path, PakTables& tables, PakDirectory& directory) {
    tables.reset();
    directory = {};
    DatabaseFile file;
    if (!file.open(path, DatabaseFile::Mode::Read))
        return false;
    file.read(db::n64file::kNoteTableOffset, directory.noteTable);
    file.read(db::n64file::kInodeTableOffset, directory.inodeTable);
    file.close();
    BuildPakTables(directory, tables, true);
    return true;
}

bool ScanN64File(const std::filesystem::path& path, PakTables& tables) {
    PakDirectory directory;
    return ScanN64File(path, tables, directory);
}

} // namespace ombrel
