#pragma once
// The codes by which a save names its game: a PlayStation save's product code in its directory
// frame's file name, an N64 note's game and publisher codes in its note-table entry.
#include "platform/Bytes.h"
#include <string>

namespace ombrel {

// The bytes as text up to the first zero: printable ASCII as it is, any other byte as "?".
std::string codeText(ConstBytes bytes);

// The product code of the save a directory frame describes (bytes 12..21, after the region).
std::string productCodeOf(ConstBytes directoryFrame);

struct NoteCodes {
    std::string game;
    std::string publisher;
};
// The codes of note-table entry 0..15.
NoteCodes noteCodesOf(ConstBytes noteTable, int entry);

} // namespace ombrel
