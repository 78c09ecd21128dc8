/*
 * Chooses which records an undo or redo takes, carries one such step out on a database file, and
 * words records for the user. undoTargets and redoTarget only read the history; stepFile then
 * takes a single record. A step checks the kept bytes and the file, records itself, commits the
 * file, and last marks the record it took. That mark is what later searches go by, so a change
 * undone here becomes one that redoTarget can find.
 */
#include "history/Undo.h"
#include "history/ContentHash.h"
#include "history/RecordUpdate.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"

namespace ombrel::history {

namespace {

// A change left begun counts too, so undo back to an id also takes interrupted changes, while undo
// without an id takes only done or stopped ones.
bool undoable(RecordState state) {
    return state != RecordState::Undone;
}

// The newest records are asked for first: what undo and redo look for is almost always among
// them, and a history of thousands of records is then not read whole.
constexpr int kNewestFirst = 64;

// Calls look(record) newest first until it returns true; the newest kNewestFirst records first,
// the whole history only when the answer is not among them.
template <typename Look> void newestFirst(HistoryStore& history, Look&& look) {
    std::vector<HistoryRecord> records = history.list(kNewestFirst);
    for (HistoryRecord& record : records)
        if (look(record))
            return;
    // Fewer than 64 means the whole history was seen: with 40 records there is nothing older to
    // fetch. Exactly 64 may hide more, so the full list is read.
    if (records.size() < std::size_t(kNewestFirst))
        return;
    records = history.list();
    for (std::size_t i = kNewestFirst; i < records.size(); ++i)
        if (look(records[i]))
            return;
}

} // namespace

bool isChange(const HistoryRecord& record) {
    return record.action != Action::Undo && record.action != Action::Redo;
}

std::vector<HistoryRecord> undoTargets(HistoryStore& history, std::optional<std::int64_t> back) {
    std::vector<HistoryRecord> targets;
    if (!back) {
        newestFirst(history, [&](HistoryRecord& record) {
            if (!isChange(record) ||
                (record.state != RecordState::Done && record.state != RecordState::Stopped))
                return false;
            // The record can be moved out because returning true ends the search before it is
            // looked at again.
            targets.push_back(std::move(record));
            return true;
        });
        return targets;
    }
    // Checked before the walk: an unknown id, or that of an undo or redo, would otherwise collect
    // every newer change.
    const std::optional<HistoryRecord> last = history.find(*back);
    if (!last || !isChange(*last))
        return targets;
    for (HistoryRecord& record : history.list()) {
        // Relies on newest first with falling ids: for back 7 in 9, 8, 7, 6 the walk takes 9 to 7
        // and ends at 6. The order matters to the caller too, as undoing 9 gives back the content
        // 8 left.
        if (record.id < *back)
            break;
        if (isChange(record) && undoable(record.state))
            targets.push_back(std::move(record));
    }
    return targets;
}

std::optional<HistoryRecord> redoTarget(HistoryStore& history) {
    std::optional<HistoryRecord> found;
    // Example, newest first: redo of 4, undo of 4, undo of 5, change 5, change 4. The redo is
    // passed over, the undo of 4 too since 4 is done again, and the undo of 5 yields 5.
    newestFirst(history, [&](const HistoryRecord& record) {
        // Reaching a change of whatever state ends the search with nothing found.
        if (isChange(record))
            return true;
        if (record.action != Action::Undo || !record.target)
            return false;
        std::optional<HistoryRecord> target = history.find(*record.target);
        if (!target || target->state != RecordState::Undone)
            return false;
        found = std::move(target);
        return true;
    });
    return found;
}

std::string describe(const HistoryRecord& record) {
    // The verb texts must stay in the order of the Action values, since the id is reached by
    // offset; stateText needs the same of RecordState.
    std::string text(str::text(str::kHistoryVerbFirst + int(record.action)));
    if (record.title)
        text += str::format(str::kHistoryOfTitle, *record.title);
    // What goes onto the card (a paste, a restore) is "onto" it; the rest is "on" it.
    const bool onto = record.action == Action::Paste || record.action == Action::Restore ||
                      record.action == Action::Duplicate || record.action == Action::Import;
    text += record.medium == Medium::File ? str::format(str::kHistoryInFile, record.path)
                                          : std::string(str::text(onto ? str::kHistoryOnTheCard
                                                                       : str::kHistoryOnCard));
    return text;
}

std::string stateText(const HistoryRecord& record) {
    const std::string_view state = str::text(str::kHistoryStateFirst + int(record.state));
    if (record.state == RecordState::Stopped && record.stoppedFrame >= 0)
        return str::format(str::kHistoryStoppedAt, {state, std::to_string(record.stoppedFrame)});
    return std::string(state);
}

std::string whereText(const HistoryRecord& record) {
    if (record.medium == Medium::File)
        return record.path;
    std::string where = str::format(str::kHistoryCardOfMode, modeWord(record.mode));
    // A negative page means not known; page 0 is shown.
    if (record.page >= 0)
        where += str::format(str::kHistoryCardPage, std::to_string(record.page));
    return where;
}

std::string interruptedText(const HistoryRecord& record) {
    const std::string id = std::to_string(record.id);
    return str::format(str::kHistoryInterrupted, {describe(record), id, stateText(record), id});
}

StepOutcome stepFile(HistoryStore& history, FileStore& files, const HistoryRecord& record, bool redo,
                     bool goOnWithoutHistory) {
    const std::string what = describe(record);
    // Undo: the file must hold what the change wrote; it gets back what the change overwrote.
    const std::string& expected = redo ? record.before : record.after;
    const std::string& wanted = redo ? record.after : record.before;
    const std::optional<std::vector<Byte>> content =
        history.kept(record.id, redo ? kKeptAfter : kKeptBefore);
    // The kept copy must match the hash in the record. For a change from hash A to B, undo needs a
    // kept copy hashing to A and a file hashing to B; redo needs the reverse.
    if (!content || contentHash(*content) != wanted)
        return {StepResult::Refused, str::format(str::kHistoryKeptMissing, what)};
    const FileBytes now = files.read(record.path, kMaxStoredFileSize);
    // A file that cannot be read is refused with the same text as one that changed.
    if (!now.ok() || contentHash(now.bytes) != expected)
        return {StepResult::Refused,
                str::format(redo ? str::kHistoryRedoFileChanged : str::kHistoryUndoFileChanged,
                            {what, record.path})};

    HistoryRecord step;
    step.action = redo ? Action::Redo : Action::Undo;
    step.medium = Medium::File;
    step.mode = record.mode;
    step.path = record.path;
    step.before = expected;
    step.title = record.title;
    // redoTarget finds its way from an undo to the change through this id. The step stores no
    // bytes of its own, as those stay with the record it takes.
    step.target = record.id;
    const std::optional<std::int64_t> id = history.add(step);
    // Nothing has been written yet, so refusing leaves the file as it was. Going on without a
    // record means redoTarget will not find this undo.
    if (!id && !goOnWithoutHistory)
        return {StepResult::Refused, str::format(str::kFileNoHistory, record.path) + "\n" +
                                         history.problem()};
    if (std::optional<FileError> error = files.commit(record.path, *content)) {
        StepOutcome failed{
            StepResult::Failed, str::format(str::kHistoryStepFailed, what), {}, std::move(error)};
        // The step changed nothing, so its record is dropped, and the record it was to take keeps
        // its state.
        if (id)
            addNotice(failed, discardRecord(history, *id));
        return failed;
    }
    StepOutcome done{StepResult::Done,
                     str::format(redo ? str::kHistoryRedone : str::kHistoryUndone, what)};
    if (id)
        addNotice(done, finishRecord(history, *id, RecordState::Done, wanted, -1));
    // Done even when the step has no record of its own. The file is already written, so trouble
    // here or just above becomes a notice and the result stays Done.
    addNotice(done, markRecord(history, record.id, redo ? RecordState::Done : RecordState::Undone));
    return done;
}

void addNotice(StepOutcome& outcome, const std::optional<std::string>& notice) {
    if (!notice)
        return;
    if (!outcome.notice.empty())
        outcome.notice += '\n';
    outcome.notice += *notice;
}

} // namespace ombrel::history
