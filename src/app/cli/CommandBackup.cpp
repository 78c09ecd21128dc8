/*
 * Backs up the card to the file named by the first argument, and prints the path of the target to
 * standard output only when the backup completed.
 */
#include "app/cli/CliFileName.h"
#include "app/cli/CliSession.h"
#include "ops/Backup.h"
#include <ostream>

namespace ombrel::cli {

int runBackup(CliSession& session, const std::vector<std::string>& arguments) {
    if (!session.connect())
        return kExitFailed;
    FileStore& files = session.files();
    ops::BackupOutcome outcome;
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        // The argument is made absolute before it is handed on; at() throws if the caller passed
        // none.
        outcome = ops::RunBackup(context, files, {absoluteFileName(arguments.at(0)), true});
    });
    if (outcome.result != ops::BackupResult::Completed)
        return kExitFailed;
    session.out() << outcome.target.string() << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
