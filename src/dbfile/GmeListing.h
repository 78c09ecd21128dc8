#pragma once
// What the file panel and the command-line tool list for a .GME file: the entries built from
// the header mirrors, titles read from the image, and under every save block its note line.
#include "card/PsEntries.h"
#include "platform/Bytes.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::db::gme {

struct GmeListingEntry {
    ps::DirectoryEntry entry;
    std::optional<std::string> note; // the note line of a save block; none for "Null" entries
};

struct GmeListing {
    ps::DirectoryTables tables;
    std::vector<GmeListingEntry> entries;
};

// The listing of a file's bytes (the whole layout; see DatabaseFile).
GmeListing ListGmeFile(ConstBytes file);

} // namespace ombrel::db::gme
