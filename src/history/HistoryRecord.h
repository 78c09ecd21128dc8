#pragma once
// One change in the history: what was done, to which card or file, when, and how far it got.
// A record is written `begun` before the first byte of the change is written and finished after
// the last, so a record left `begun` is a change that was interrupted (the program killed, the
// machine off).
#include "platform/CardMode.h"
#include "platform/ChangeNote.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ombrel::history {

// The words of ChangeKind: paste, delete, undelete, restore, format, duplicate, note, repair,
// import, backup, undo, redo.
using Action = ChangeKind;

enum class Medium { Card, File };

enum class RecordState {
    Begun,   // written before the change; still so: the change never finished
    Done,    // the change ran to its end
    Stopped, // the change stopped part way (stoppedFrame tells where)
    Undone,  // the change was taken back
};

// The roles of kept data: what the change overwrote, and what it wrote (for redo).
inline constexpr std::string_view kKeptBefore = "before";
inline constexpr std::string_view kKeptAfter = "after";
// A restore's frames as it was to write them, so that one that stopped can be finished later.
inline constexpr std::string_view kKeptPlanned = "planned";

struct HistoryRecord {
    std::int64_t id = 0;
    std::int64_t timeMs = 0; // milliseconds since 1970-01-01 UTC
    Action action = Action::Paste;
    Medium medium = Medium::File;
    CardMode mode = CardMode::PlayStation;
    // The page of a multi-page card, counted from 1 by the moves the window saw the reader
    // confirm; -1 when not known (a card without pages, no move made, or the count lost).
    int page = -1;
    // A card: its fingerprint before and after the change. A file: its path and content hashes.
    std::string path;
    std::string before;
    std::string after;
    std::optional<std::string> title;
    RecordState state = RecordState::Begun;
    int stoppedFrame = -1;
    std::optional<std::int64_t> target; // an undo or redo: the record it took back or redid
    bool snapshotSkipped = false;       // a whole-card write whose card held nothing to keep
    std::int64_t keptBytes = 0;         // the bytes of kept data this record holds
};

std::string_view actionWord(Action action);
std::optional<Action> actionOfWord(std::string_view word);
std::string_view stateWord(RecordState state);
std::optional<RecordState> stateOfWord(std::string_view word);
std::string_view mediumWord(Medium medium);
std::string_view modeWord(CardMode mode);

// ISO 8601 in UTC, to the second: 2027-01-03T15:56:32Z.
std::string isoTime(std::int64_t timeMs);

} // namespace ombrel::history
