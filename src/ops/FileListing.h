#pragma once
// What the database file panel lists for the current file of a card mode: the file item (its
// full path), one entry per listed block or note with its note line, the N64 totals line, and
// the icons of the PlayStation saves. The panel renders it; the command-line tool prints it.
#include "card/PsEntries.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ops {

struct FileListingEntry {
    std::string text;
    int imagePair = 0;
    std::optional<std::string> note; // the note line shown under the entry
};

struct FileListing {
    std::string fileText;  // the file item: the file's full path
    bool expanded = false; // false when only the file item is shown
    std::vector<FileListingEntry> entries;
    std::optional<std::string> totals; // N64: the totals line after the file item
    // PlayStation: slot s holds the icon of the entry at list position s + 1.
    ps::IconSlots icons;
};

// Lists DatabasePath of the mode, read whole from the store. A path without the mode's extension
// is told to the user and lists the file item alone. So does a file that is there but cannot be
// read (a folder of that name, no permission, a read error): the message names it. A missing
// file lists the file item alone without a message.
FileListing ListDatabaseFile(const SettingsStore& settings, FileStore& store, CardMode mode,
                             UserInteraction& user);

} // namespace ombrel::ops
