/*
 * Creates a new database file, with its card mode taken from the path. The extension is put to the
 * user first, and a refusal there returns before the file is created.
 */
#include "app/cli/CliSession.h"
#include "ops/DatabaseFileChoice.h"
#include <filesystem>

namespace ombrel::cli {

int runFileNew(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = std::filesystem::absolute(arguments.at(0));
    const CardMode mode = ops::cardModeOfFile(path);
    if (!ops::acceptDatabaseExtension(path, mode, session.user()))
        return kExitFailed;
    const ops::NewFileResult result =
        ops::CreateNewDatabaseFile(session.files(), path, mode, session.user());
    return result == ops::NewFileResult::Created ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
