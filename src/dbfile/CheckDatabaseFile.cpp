/*
 * Settles the name question before the store is asked, then maps what the store finds at the path
 * to a result.
 */
#include "dbfile/CheckDatabaseFile.h"
#include "dbfile/DatabasePath.h"

namespace ombrel::db {

DatabaseFileFound findDatabaseFile(FileStore& store, const std::filesystem::path& path) {
    // A path ending in "/.GME" is all extension, so it gives NoName even when such a file exists.
    if (splitPath(path).baseName.empty())
        return DatabaseFileFound::NoName;
    switch (store.kind(path)) {
    case FileKind::File:
        return DatabaseFileFound::File;
    case FileKind::Folder:
        return DatabaseFileFound::IsFolder;
    case FileKind::Other:
        return DatabaseFileFound::NotRegular;
    case FileKind::Missing:
        break;
    }
    return DatabaseFileFound::Missing;
}

} // namespace ombrel::db
