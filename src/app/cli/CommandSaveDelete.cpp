/*
 * Deletes the save at a position of a file or of the card. The position is parsed before the
 * medium is opened.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/SaveDelete.h"

namespace ombrel::cli {

int runSaveDelete(CliSession& session, const std::vector<std::string>& arguments) {
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    // DeleteSave takes both of these, but they are locals and end with the command.
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
    return runOnMedium(session, arguments.at(0),
                       [&](ops::SaveMedium& medium, UserInteraction& user) {
                           return ops::DeleteSave(medium, user, clipboard, record, *position);
                       });
}

} // namespace ombrel::cli
