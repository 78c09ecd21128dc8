#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/CardSaveDelete.h"
#include "res/StringTable.h"

namespace ombrel::cli {

int runSaveDelete(CliSession& session, const std::vector<std::string>& arguments) {
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    if (!namesCard(arguments.at(0)))
        return refuse(session, std::string(str::text(str::kFileSaveChangeNotYet)));
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
    return runOnCard(session, [&](ops::OperationContext& context) {
        return ops::DeleteSaveOnCard(context, clipboard, record, *position);
    });
}

} // namespace ombrel::cli
