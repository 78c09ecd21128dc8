#pragma once
// Turns the Shift-JIS title of a PlayStation save into plain text. Only the full-width letters,
// digits, the blank and a few punctuation marks are understood; any other double-byte character
// ends the conversion, and the text is then cut back to a whole word or replaced by a notice.
#include "card/PsLayout.h"
#include "platform/Bytes.h"
#include <span>
#include <string>

namespace ombrel::ps {

struct DecodedTitle {
    std::string text;
    bool valid = true; // false when the conversion stopped at a pair it cannot convert
};

// Where a title that stopped at an unknown pair is cut: at its last blank when that blank stands
// at this position (0-based) or later; otherwise the title reads "[Title not in English]".
enum class TitleCut {
    CardPanel = 9, // the card panel keeps at least nine characters
    FilePanel = 2, // the database file panel keeps at least two
};

// The first bytes of a save's title frame: everything the title and its "same game" identity use.
using TitleBytes = std::span<const Byte, kIdentitySize>;

// Decodes the title of the save whose first block is `block` (used in the "Game %1, NULL" text
// of a save whose title frame starts with both free bits set). Never reads beyond byte 92.
DecodedTitle DecodeTitle(TitleBytes titleFrame, int block, TitleCut cut = TitleCut::CardPanel);

} // namespace ombrel::ps
