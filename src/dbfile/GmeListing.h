#pragma once
// What the file panel and the command-line tool list for a .GME file: the entries built from
// the header mirrors, titles read from the image, and under every save block its note line.
#include "card/PsEntries.h"
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::db::gme {

struct GmeListingEntry {
    ps::DirectoryEntry entry;
    std::optional<std::string> note; // the note line of a save block; none for "Null" entries
};

struct GmeListing {
    bool opened = false; // false: the file could not be read, only its name is shown
    ps::DirectoryTables tables;
    std::vector<GmeListingEntry> entries;
};

GmeListing ListGmeFile(const std::filesystem::path& path);

} // namespace ombrel::db::gme
