/*
 * Translates the enums of a history record to fixed words and formats its time. Actions and states
 * each have one table that serves both directions, so a word written from a value reads back as
 * that value. Medium and mode are only turned into words.
 */
#include "history/HistoryRecord.h"
#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

namespace ombrel::history {

namespace {

// The row count is written out. If it exceeds the rows given, the spare entries hold an empty
// word, and valueOf would then accept an empty string as an action.
constexpr std::array<std::pair<Action, std::string_view>, 12> kActions = {{
    {Action::Paste, "paste"},
    {Action::Delete, "delete"},
    {Action::Undelete, "undelete"},
    {Action::Restore, "restore"},
    {Action::Format, "format"},
    {Action::Duplicate, "duplicate"},
    {Action::Note, "note"},
    {Action::Repair, "repair"},
    {Action::Import, "import"},
    {Action::Backup, "backup"},
    {Action::Undo, "undo"},
    {Action::Redo, "redo"},
}};

constexpr std::array<std::pair<RecordState, std::string_view>, 4> kStates = {{
    {RecordState::Begun, "begun"},
    {RecordState::Done, "done"},
    {RecordState::Stopped, "stopped"},
    {RecordState::Undone, "undone"},
}};

template <typename T, std::size_t N>
std::string_view wordOf(const std::array<std::pair<T, std::string_view>, N>& table, T value) {
    for (const auto& [v, word] : table)
        if (v == value)
            return word;
    // A value without a row gives an empty word, not an error.
    return {};
}

template <typename T, std::size_t N>
std::optional<T> valueOf(const std::array<std::pair<T, std::string_view>, N>& table,
                         std::string_view word) {
    // The match is exact, case included: "Paste" gives nothing.
    for (const auto& [v, w] : table)
        if (w == word)
            return v;
    return std::nullopt;
}

} // namespace

std::string_view actionWord(Action action) {
    return wordOf(kActions, action);
}
std::optional<Action> actionOfWord(std::string_view word) {
    return valueOf(kActions, word);
}
std::string_view stateWord(RecordState state) {
    return wordOf(kStates, state);
}
std::optional<RecordState> stateOfWord(std::string_view word) {
    return valueOf(kStates, word);
}
std::string_view mediumWord(Medium medium) {
    return medium == Medium::Card ? "card" : "file";
}
std::string_view modeWord(CardMode mode) {
    return mode == CardMode::N64 ? "N64" : "PlayStation";
}

std::string isoTime(std::int64_t timeMs) {
    // Milliseconds are cut off, not rounded: 1999 becomes second 1, written 1970-01-01T00:00:01Z.
    const std::time_t seconds = std::time_t(timeMs / 1000);
    std::tm utc{};
    // Fills the local tm, where plain gmtime would use a buffer shared between calls.
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so January 2027 arrives as 127 and 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace ombrel::history
