/*
 * Formats the card in the reader and reports success only for the result Formatted.
 */
#include "app/cli/CliSession.h"
#include "ops/CardHistory.h"
#include "ops/Reformat.h"

namespace ombrel::cli {

int runFormat(CliSession& session, const std::vector<std::string>&) {
    if (!session.connect())
        return kExitFailed;
    ops::ReformatOutcome outcome;
    // The log lives outside the lambda and is hooked into the context before RunReformat starts.
    // With --no-snapshot its last argument is false.
    ops::WholeCardLog log(session.history(), session.historyOptional(),
                          !session.options().noSnapshot);
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        context.cardLog = &log;
        outcome = ops::RunReformat(context, ops::formatSeed(), session.options().verify);
    });
    // Called whatever the result; it prints nothing when verifyMs is 0.
    tellReadBack(session, outcome.verifyMs);
    return outcome.result == ops::ReformatResult::Formatted ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
