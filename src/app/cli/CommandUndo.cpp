/*
 * Undoes and redoes changes recorded in the history, on files as well as on the card. Both
 * commands refuse at once when the history is not open, ask the history which records to act on,
 * and pass each to step. That asks the user, runs the change on the medium of the record and lets
 * tellOutcome report it.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "history/Undo.h"
#include "ops/CardHistory.h"
#include "res/CliTexts.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

namespace {

// One step, asked first as every write is. True when it was made.
bool step(CliSession& session, const history::HistoryRecord& record, bool redo) {
    const std::string what = history::describe(record);
    const Message question{std::string(str::text(str::kProgramTitle)),
                           str::format(redo ? str::kHistoryRedoQuestion
                                            : str::kHistoryUndoQuestion,
                                       what),
                           Buttons::OkCancel, MessageIcon::Warning};
    if (session.user().showMessage(question) != Answer::Ok)
        return false;
    history::StepOutcome outcome;
    // Only a card record needs the reader; a file is stepped without connecting. The connection
    // comes after the question, so a declined step never looks for a reader.
    if (record.medium == history::Medium::File)
        outcome = history::stepFile(session.history(), session.filesWithoutHistory(), record, redo,
                                    session.historyOptional());
    else if (!session.connect())
        return false;
    else
        ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
            outcome = ops::stepCardChange(session.history(), context, record, redo,
                                          session.historyOptional());
        });
    return tellOutcome(session, outcome) == kExitDone;
}

} // namespace

int runUndo(CliSession& session, const std::vector<std::string>& arguments) {
    if (const std::optional<int> refused = refuseWithoutHistory(session))
        return *refused;
    std::optional<std::int64_t> back;
    // The assignment inside the condition runs only if an argument was given. From here on an
    // empty back therefore means that no id was typed, which the choice of message below relies
    // on.
    if (!arguments.empty() && !(back = recordId(arguments[0])))
        return usageError(session.err(), str::text(str::kUndoIdUsage));
    const std::vector<history::HistoryRecord> targets =
        history::undoTargets(session.history(), back);
    if (targets.empty())
        return refuse(session, back ? str::format(str::kHistoryNoSuchRecord, arguments[0])
                                    : std::string(str::text(str::kHistoryNothingToUndo)));
    // Each step is asked and made on its own, in the order undoTargets gives. The first one
    // declined or failed ends the command with a failure, and the steps made before it stay made:
    // with three targets and a no at the second, only the first is undone.
    for (const history::HistoryRecord& record : targets)
        if (!step(session, record, false))
            return kExitFailed;
    return kExitDone;
}

// Redo takes a single record, the one redoTarget picks, so repeated calls are needed to go
// further.
int runRedo(CliSession& session, const std::vector<std::string>&) {
    if (const std::optional<int> refused = refuseWithoutHistory(session))
        return *refused;
    const std::optional<history::HistoryRecord> target = history::redoTarget(session.history());
    if (!target)
        return refuse(session, std::string(str::text(str::kHistoryNothingToRedo)));
    return step(session, *target, true) ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
