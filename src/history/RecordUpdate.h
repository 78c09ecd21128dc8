#pragma once
// Bringing a record up to date once its change is on the card or in the file: finishing it (and
// keeping the history within its size cap), marking the change undone or done again, giving it
// the save's title, removing the record of a change that was not made after all. What was
// written stands whatever the history takes, so none of these makes the change fail: each gives
// the text the user is told when the history could not take it (as a warning, the change's own
// report left as it is), and nothing when it went through.
#include "history/HistoryStore.h"
#include <optional>
#include <string>

namespace ombrel::history {

// finish(), then prune() to the store's size cap when it has one.
[[nodiscard]] std::optional<std::string> finishRecord(HistoryStore& history, std::int64_t id,
                                                      RecordState state, const std::string& after,
                                                      int stoppedFrame,
                                                      std::span<const Kept> kept = {});

[[nodiscard]] std::optional<std::string> markRecord(HistoryStore& history, std::int64_t id,
                                                    RecordState state);

[[nodiscard]] std::optional<std::string> titleRecord(HistoryStore& history, std::int64_t id,
                                                     const std::string& title);

[[nodiscard]] std::optional<std::string> discardRecord(HistoryStore& history, std::int64_t id);

} // namespace ombrel::history
