/*
 * Deletes one save, either in a database file or on the card as a reader operation, and maps the
 * result to an exit status.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/CardSaveDelete.h"
#include "ops/DeleteInFile.h"

namespace ombrel::cli {

int runSaveDelete(CliSession& session, const std::vector<std::string>& arguments) {
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    // Both ways of deleting need a clipboard and an undelete record; these end with the function,
    // so nothing kept in them outlasts the command.
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord record;
    if (!namesCard(arguments.at(0)))
        return ops::DeleteFromFile(fileSide(session, arguments.at(0)), *position, false, clipboard,
                                   record) == ops::DeleteResult::Deleted
                   ? kExitDone
                   : kExitFailed;
    return runOnCard(session, [&](ops::OperationContext& context) {
        return ops::DeleteSaveOnCard(context, clipboard, record, *position);
    });
}

} // namespace ombrel::cli
