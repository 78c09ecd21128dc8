#pragma once
// Undo and redo over the history: which records a step takes, and the step on a database file.
// An undo writes back what a change overwrote, only when the file still holds what the change
// wrote; a redo writes what the change wrote again, only when the file still holds what the undo
// left. Each step is itself a record (`undo` or `redo`, naming the record it took), written
// before the file is touched.
#include "history/HistoryStore.h"
#include "platform/FileStore.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::history {

// A change of its own, not an undo or redo of one.
bool isChange(const HistoryRecord& record);

// Undo without an id: the newest change that is done or stopped. With an id: every change from
// the newest back to and including that one that has not been undone, newest first. Nothing when
// the id names no change.
std::vector<HistoryRecord> undoTargets(HistoryStore& history, std::optional<std::int64_t> back);

// The change the newest undo took back, while no change was made since; redos in between pass
// on to the undo before.
std::optional<HistoryRecord> redoTarget(HistoryStore& history);

enum class StepResult { Done, Refused, Failed };
struct [[nodiscard]] StepOutcome {
    StepResult result = StepResult::Failed;
    std::string text; // what was done, or why not
    // What the history could not take of the step (its own record, the record it took), told as
    // a warning beside text; the step stands as result says.
    std::string notice{};
    // Why the file a failed step was to write could not be written, told after text
    // (ops::outcomeText).
    std::optional<FileError> fileError{};
};

// Adds what the history could not take to the outcome's notice, a line each.
void addNotice(StepOutcome& outcome, const std::optional<std::string>& notice);

// Undoes (redo false) or redoes a change to a database file, through the store without history
// of its own. goOnWithoutHistory: a step whose record cannot be written is made all the same.
StepOutcome stepFile(HistoryStore& history, FileStore& files, const HistoryRecord& record, bool redo,
                     bool goOnWithoutHistory);

// "Paste of 'TITLE' onto the card", "Note of 'TITLE' in /path/x.GME".
std::string describe(const HistoryRecord& record);

// How far the change got, as the user is told it: "done", "stopped at frame 70".
std::string stateText(const HistoryRecord& record);

// Where the change was made, as the user is told it: "PlayStation card" (with " page 2" when the
// page of a multi-page card is known), or the file's path.
std::string whereText(const HistoryRecord& record);

// The line that tells of an interrupted change: what it was, its record and how far it got.
std::string interruptedText(const HistoryRecord& record);

} // namespace ombrel::history
