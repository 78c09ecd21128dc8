#include "dbfile/CheckDatabaseFile.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/FileErrorText.h"
#include "res/StringTable.h"

namespace ombrel::db {
namespace {

void tell(UserInteraction& user, int textId) {
    user.showMessage({std::string(str::text(str::kProgramTitle)), std::string(str::text(textId)),
                      Buttons::Ok, MessageIcon::Question});
}

} // namespace

bool CheckDatabaseFile(FileStore& store, const std::filesystem::path& path, CardMode mode,
                       UserInteraction& user) {
    if (splitPath(path).baseName.empty()) {
        tell(user, str::kInputFilename);
        return false;
    }
    switch (store.kind(path)) {
    case FileKind::File:
        return true;
    case FileKind::Folder:
        tellFileError(user, FileError{FileProblem::IsFolder, path});
        return false;
    case FileKind::Other:
        tellFileError(user, FileError{FileProblem::NotRegular, path});
        return false;
    case FileKind::Missing:
        break;
    }
    tell(user, mode == CardMode::N64 ? str::kN64NotFound : str::kGmeNotFound);
    return false;
}

} // namespace ombrel::db
