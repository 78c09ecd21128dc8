#pragma once
// The codes by which a save names its game: a PlayStation save's product code in its directory
// frame's file name, an N64 note's game and publisher codes in its note-table entry.
#include "platform/Bytes.h"
#include <string>
#include <string_view>

namespace ombrel {

// The bytes as text up to the first zero: printable ASCII as it is, any other byte as "?".
std::string codeText(ConstBytes bytes);

// The product code of the save a directory frame describes (bytes 12..21, after the region).
std::string productCodeOf(ConstBytes directoryFrame);

// Where a PlayStation game was sold.
enum class Region { Unknown, NorthAmerica, Europe, Japan };

// The game of a PlayStation save, read from its directory name: a region code (BI Japan, BA
// America, BE Europe), the product code AAAA-NNNNN (the hyphen may be left out or be another character), then the game's
// own characters. The product's third letter gives the region (U, E, P); without one that it
// names, the region code does.
struct SaveGame {
    std::string product; // "SLUS-00594"; empty when the name holds none
    Region region = Region::Unknown;
};
SaveGame gameOfDirectoryName(std::string_view name);
// The same, from a directory frame's bytes 10..29.
SaveGame gameOfDirectoryFrame(ConstBytes directoryFrame);

// The region's name as the panels show it ("North America", "Europe", "Japan"); empty for none.
std::string_view regionName(Region region);
// Its short name, for where the whole one does not fit ("US", "EU", "JP"); empty for none.
std::string_view regionShortName(Region region);

// A PlayStation save's codes as the listings carry them: the raw product code field and what
// the whole directory name says of its game.
struct SaveCodes {
    std::string code;
    SaveGame game;
};
SaveCodes saveCodesOf(ConstBytes directoryFrame);

struct NoteCodes {
    std::string game;
    std::string publisher;
};
// The codes of note-table entry 0..15.
NoteCodes noteCodesOf(ConstBytes noteTable, int entry);

} // namespace ombrel
