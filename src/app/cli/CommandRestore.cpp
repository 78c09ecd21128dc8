/*
 * Writes a backup file onto the card in the reader as one operation. The card log is built from
 * the session's history and options and hung on the operation's context before RunRestore starts,
 * and the outcome is carried out of the lambda by reference.
 */
#include "app/cli/CliFileName.h"
#include "app/cli/CliSession.h"
#include "ops/CardHistory.h"
#include "ops/Restore.h"

namespace ombrel::cli {

int runRestore(CliSession& session, const std::vector<std::string>& arguments) {
    if (!session.connect())
        return kExitFailed;
    FileStore& files = session.files();
    ops::RestoreOutcome outcome;
    ops::WholeCardLog log(session.history(), session.historyOptional(),
                          !session.options().noSnapshot);
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        context.cardLog = &log;
        outcome = ops::RunRestore(context, files, absoluteFileName(arguments.at(0)), {},
                                  session.options().verify, session.options().pakSlot);
    });
    tellReadBack(session, outcome.verifyMs);
    // A result of Transferred is not enough: with stopped set the command still fails.
    return outcome.result == ops::RestoreResult::Transferred && !outcome.stopped ? kExitDone
                                                                                 : kExitFailed;
}

} // namespace ombrel::cli
