#include "app/cli/CliSession.h"
#include "dbfile/DatabasePath.h"
#include "ops/DatabaseFileChoice.h"
#include "res/StringTable.h"
#include <filesystem>

namespace ombrel::cli {

int runFileNew(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = std::filesystem::absolute(arguments.at(0));
    const CardMode mode = ops::cardModeOfFile(path);
    if (mode == CardMode::PlayStation && !db::hasDatabaseExtension(path, mode)) {
        session.user().showMessage(Message{std::string(str::text(str::kProgramTitle)),
                                           std::string(str::text(str::kGmeNotFound)), Buttons::Ok,
                                           MessageIcon::Warning});
        return kExitFailed;
    }
    const ops::NewFileResult result =
        ops::CreateNewDatabaseFile(session.files(), path, mode, session.user());
    return result == ops::NewFileResult::Created ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
