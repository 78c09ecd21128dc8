#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "convert/SingleSave.h"
#include "res/StringTable.h"

namespace ombrel::cli {

int runSaveImport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const std::filesystem::path in = arguments.at(1);
    const std::optional<std::vector<Byte>> file = readInput(session, path);
    if (!file)
        return kExitFailed;
    const std::optional<std::vector<Byte>> save = readInput(session, in);
    if (!save)
        return kExitFailed;
    const convert::SaveResult placed = convert::importSave(*file, databaseKindOf(path), *save);
    if (!placed.refusal.empty())
        return refuse(session, placed.refusal);
    return writeOutput(session, path, placed.bytes, true);
}

} // namespace ombrel::cli
