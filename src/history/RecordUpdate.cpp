/*
 * Calls the store and turns a refusal into a text that carries its problem(). That reason is the
 * calling thread's latest failure, so it is fetched on the same thread before any other call can
 * replace it.
 */
#include "history/RecordUpdate.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"

namespace ombrel::history {

// Only a missing count from prune() is a failure: a count of 0 still gives nothing. When finish()
// fails, pruning is not tried.
std::optional<std::string> finishRecord(HistoryStore& history, std::int64_t id, RecordState state,
                                        const std::string& after, int stoppedFrame,
                                        std::span<const Kept> kept) {
    if (!history.finish(id, state, after, stoppedFrame, kept))
        return str::format(str::kHistoryNotFinished, {std::to_string(id), history.problem()});
    // A history that cannot be pruned only grows; the record stands all the same.
    if (const std::int64_t cap = history.sizeCap(); cap > 0 && !history.prune(cap))
        return str::format(str::kHistoryNotPruned, history.problem());
    return std::nullopt;
}

std::optional<std::string> markRecord(HistoryStore& history, std::int64_t id, RecordState state) {
    if (history.setState(id, state))
        return std::nullopt;
    // The state texts must follow the order of RecordState's values: a state of value 2 takes the
    // text at kHistoryStateFirst + 2.
    return str::format(
        str::kHistoryNotMarked,
        {std::to_string(id), str::text(str::kHistoryStateFirst + int(state)), history.problem()});
}

std::optional<std::string> titleRecord(HistoryStore& history, std::int64_t id,
                                       const std::string& title) {
    if (history.setTitle(id, title))
        return std::nullopt;
    return str::format(str::kHistoryTitleNotKept, {std::to_string(id), history.problem()});
}

std::optional<std::string> discardRecord(HistoryStore& history, std::int64_t id) {
    if (history.discard(id))
        return std::nullopt;
    return str::format(str::kHistoryNotDiscarded, {std::to_string(id), history.problem()});
}

} // namespace ombrel::history
