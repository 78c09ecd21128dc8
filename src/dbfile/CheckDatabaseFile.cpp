#include "dbfile/CheckDatabaseFile.h"
#include "dbfile/DatabasePath.h"
#include "res/StringTable.h"

namespace ombrel::db {
namespace {

void tell(UserInteraction& user, int textId) {
    user.showMessage({std::string(str::text(str::kProgramTitle)), std::string(str::text(textId)),
                      Buttons::Ok, MessageIcon::Question});
}

} // namespace

bool CheckDatabaseFile(const std::filesystem::path& path, CardMode mode, UserInteraction& user) {
    if (splitPath(path).baseName.empty()) {
        tell(user, str::kInputFilename);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        tell(user, mode == CardMode::N64 ? str::kN64NotFound : str::kGmeNotFound);
        return false;
    }
    return true;
}

} // namespace ombrel::db
