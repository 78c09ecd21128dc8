#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"

namespace ombrel::cli {

int runSaveImport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const std::filesystem::path in = arguments.at(1);
    const ops::ToolResult result =
        ops::importSaveFile(session.files(), path, ops::databaseKindOfFile(path), in);
    return result.done ? kExitDone : refuse(session, result.text);
}

} // namespace ombrel::cli
