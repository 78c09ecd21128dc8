#pragma once
// What a change to a card or a database file is, in the words of the history of changes: the
// operation that makes it and the save's title where there is one.
#include <optional>
#include <string>

namespace ombrel {

enum class ChangeKind {
    Paste,
    Delete,
    Undelete,
    Restore,
    Format,
    Duplicate,
    Note,
    Repair,
    Import,
    Backup,
    Undo,
    Redo,
};

struct ChangeNote {
    ChangeKind kind = ChangeKind::Import;
    std::optional<std::string> title;
};

} // namespace ombrel
