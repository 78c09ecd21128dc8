/*
 * Lists, prunes and exports the records of the history and resumes a stopped restore. runHistory
 * first makes sure that the history is open, then picks the action by the first word together with
 * the exact number of arguments. Records flow from session.history() through recordJson or
 * recordLine to standard output, while export and resume look up a single record by its id.
 * tellOutcome, recordId and refuseWithoutHistory stand outside the unnamed namespace because the
 * undo and redo commands use them as well.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "convert/WholeImage.h"
#include "history/SqliteHistoryStore.h"
#include "history/Undo.h"
#include "ops/CardHistory.h"
#include "ops/FileMessages.h"
#include "res/CliTexts.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <ostream>

namespace ombrel::cli {

namespace {

// An absent text becomes JSON null, so it stays distinct from a text that is present but empty.
QJsonValue textOrNull(const std::optional<std::string>& text) {
    return text ? QJsonValue(QString::fromStdString(*text)) : QJsonValue(QJsonValue::Null);
}

// Each record gets the same set of keys: a value that does not apply is null rather than left out,
// so a script can read a key without testing for it first.
QJsonObject recordJson(const history::HistoryRecord& r) {
    QJsonObject o;
    o["id"] = qint64(r.id);
    o["time"] = QString::fromStdString(history::isoTime(r.timeMs));
    o["action"] = QString::fromStdString(std::string(history::actionWord(r.action)));
    o["medium"] = QString::fromStdString(std::string(history::mediumWord(r.medium)));
    o["mode"] = QString::fromStdString(std::string(history::modeWord(r.mode)));
    // The medium decides, not the content of r.path: a record of another medium gives null even if
    // its path holds something.
    o["path"] = r.medium == history::Medium::File ? QJsonValue(QString::fromStdString(r.path))
                                                  : QJsonValue(QJsonValue::Null);
    o["title"] = textOrNull(r.title);
    o["state"] = QString::fromStdString(std::string(history::stateWord(r.state)));
    // The frame counts only for a stopped record, and a negative one means none. Stopped with
    // frame 0 gives 0, stopped with -1 gives null, and any other state gives null whatever the
    // field holds.
    o["stoppedFrame"] = r.state == history::RecordState::Stopped && r.stoppedFrame >= 0
                            ? QJsonValue(r.stoppedFrame)
                            : QJsonValue(QJsonValue::Null);
    // Page 0 is a real page; only a negative number stands for none.
    o["page"] = r.page >= 0 ? QJsonValue(r.page) : QJsonValue(QJsonValue::Null);
    o["before"] = QString::fromStdString(r.before);
    o["after"] = QString::fromStdString(r.after);
    o["target"] = r.target ? QJsonValue(qint64(*r.target)) : QJsonValue(QJsonValue::Null);
    o["snapshotSkipped"] = r.snapshotSkipped;
    o["keptBytes"] = qint64(r.keptBytes);
    return o;
}

std::string recordLine(const history::HistoryRecord& r) {
    // An absent title or target turns into an empty string, because the format of the line takes
    // seven values for every record.
    const std::string title = r.title ? str::format(str::kHistoryLineTitle, *r.title) : "";
    const std::string target =
        r.target ? str::format(str::kHistoryLineTarget, std::to_string(*r.target)) : "";
    return str::format(str::kHistoryLine, {std::to_string(r.id), history::isoTime(r.timeMs),
                                           history::actionWord(r.action), history::whereText(r),
                                           title, history::stateText(r), target});
}

// The JSON form is a single array, so an empty history still prints a valid document, []; the text
// form prints nothing then. Both count as done.
int listHistory(CliSession& session) {
    const std::vector<history::HistoryRecord> records = session.history().list();
    if (session.options().json) {
        QJsonArray array;
        for (const history::HistoryRecord& r : records)
            array.append(recordJson(r));
        session.out() << QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
        return kExitDone;
    }
    for (const history::HistoryRecord& r : records)
        session.out() << recordLine(r) << '\n';
    return kExitDone;
}

// Only an id that is no number ends in the usage text. A well-formed id without a record, or a
// record without kept bytes, is refused with a message that repeats the id as it was typed.
int exportRecord(CliSession& session, const std::string& idText, const std::string& out) {
    const std::optional<std::int64_t> id = recordId(idText);
    if (!id)
        return usageError(session.err(), str::text(str::kHistoryExportIdUsage));
    const std::optional<history::HistoryRecord> record = session.history().find(*id);
    if (!record)
        return refuse(session, str::format(str::kHistoryNoSuchRecord, idText));
    const std::optional<std::vector<Byte>> kept =
        session.history().kept(*id, history::kKeptBefore);
    if (!kept)
        return refuse(session, str::format(str::kHistoryNothingKept, idText));
    // A file comes back as it was; a kept whole card becomes a database file with empty notes.
    std::vector<Byte> bytes = *kept;
    // The kept bytes of a card record are not written as they are: keptWholeCard must first yield
    // a whole card from them. When it cannot, the user gets the same message as when nothing was
    // kept.
    if (record->medium == history::Medium::Card) {
        const std::optional<std::vector<Byte>> card = ops::keptWholeCard(*kept, record->mode);
        if (!card)
            return refuse(session, str::format(str::kHistoryNothingKept, idText));
        bytes = convert::backupDatabase(*card, record->mode == CardMode::PlayStation);
    }
    // The success line follows only after the output was written; a failed write hands its own
    // exit status on unchanged.
    if (const int status = writeOutput(session, out, bytes, false); status != kExitDone)
        return status;
    session.out() << str::format(str::kHistoryExported, {idText, out}) << '\n';
    return kExitDone;
}

// Finishes a stopped restore from the frame where it stopped, asked first as every write to a
// card is; only onto the card the restore left.
int resumeRecord(CliSession& session, const std::string& idText) {
    const std::optional<std::int64_t> id = recordId(idText);
    if (!id)
        return usageError(session.err(), str::text(str::kHistoryResumeIdUsage));
    // A missing record and one that cannot be resumed share one message. The test for the record
    // comes first, as resumable is given the dereferenced record.
    const std::optional<history::HistoryRecord> record = session.history().find(*id);
    if (!record || !ops::resumable(session.history(), *record))
        return refuse(session, str::format(str::kHistoryNotResumable, idText));
    const Message question{std::string(str::text(str::kProgramTitle)),
                           str::format(str::kHistoryResumeQuestion,
                                       {history::describe(*record),
                                        std::to_string(record->stoppedFrame)}),
                           Buttons::OkCancel, MessageIcon::Warning};
    // The question comes before connect, so declining it ends the command without looking for a
    // reader. Either way out is a plain failure.
    if (session.user().showMessage(question) != Answer::Ok || !session.connect())
        return kExitFailed;
    // Declared outside the lambda, which fills it by reference, since it is needed after
    // runOperation has returned.
    history::StepOutcome outcome;
    ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
        outcome = ops::resumeRestore(session.history(), context, *record,
                                     session.historyOptional());
    });
    return tellOutcome(session, outcome);
}

} // namespace

// Turns the outcome of a history step into output and an exit status. A finished step prints its
// text on standard output. Any other result is refused with its text, or, when it has none, fails
// without a message from here. The notice goes to the error stream in both cases and leaves the
// status as it is.
int tellOutcome(CliSession& session, const history::StepOutcome& outcome) {
    int status = kExitDone;
    if (outcome.result != history::StepResult::Done)
        status = outcome.text.empty() ? kExitFailed : refuse(session, ops::outcomeText(outcome));
    else
        session.out() << outcome.text << '\n';
    // What the history could not take of the step; the step's own result stands.
    if (!outcome.notice.empty())
        session.err() << outcome.notice << '\n';
    return status;
}

// The whole text must be a positive decimal number. "12" gives 12; "12a" stops at the a, so end
// falls short of the text's end; "0" and "-3" parse but fail the test for id <= 0; an empty text
// or one too large for 64 bits comes back with an error set.
std::optional<std::int64_t> recordId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id <= 0)
        return std::nullopt;
    return id;
}

// An empty result means that the command may go on; a value is the exit status which the caller
// has to return at once.
std::optional<int> refuseWithoutHistory(CliSession& session) {
    if (session.historyOpen())
        return std::nullopt;
    return refuse(session, str::format(str::kHistoryUnavailable, session.history().problem()));
}

int runHistory(CliSession& session, const std::vector<std::string>& arguments) {
    if (const std::optional<int> refused = refuseWithoutHistory(session))
        return *refused;
    if (arguments.empty())
        return listHistory(session);
    // Prune accepts no further argument: "prune 5" matches none of the branches and ends in the
    // usage text.
    if (arguments[0] == "prune" && arguments.size() == 1) {
        const std::optional<int> removed =
            session.history().prune(history::sizeCapOf(session.settings()));
        if (!removed)
            return refuse(session,
                          str::format(str::kHistoryUnavailable, session.history().problem()));
        // keptSize is read after the pruning, so the line tells how much is left rather than how
        // much there was.
        session.out() << str::format(str::kHistoryPruned,
                                     {std::to_string(*removed),
                                      std::to_string(session.history().keptSize())})
                      << '\n';
        return kExitDone;
    }
    if (arguments[0] == "export" && arguments.size() == 3)
        return exportRecord(session, arguments[1], arguments[2]);
    if (arguments[0] == "resume" && arguments.size() == 2)
        return resumeRecord(session, arguments[1]);
    return usageError(session.err(), str::text(str::kHistoryUsage));
}

} // namespace ombrel::cli
