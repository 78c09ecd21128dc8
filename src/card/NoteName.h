#pragma once
// The name of an N64 note: pak character codes at bytes 16.. of its note table entry.
#include "card/FrameSource.h"
#include "platform/Bytes.h"
#include <string>

namespace ombrel {

struct NoteName {
    std::string text;
    // False when the name holds a code outside blank, digits and capital letters, or has no 0
    // end inside the note table; the text is then empty.
    bool valid = true;
};

// Decodes the name of the first entry whose start page is startPage. No matching entry (or a
// start page outside the data pages) gives an empty, valid name. Never reads past noteTable.
NoteName DecodeNoteName(ConstBytes noteTable, int startPage);
// The same, reading the note table from pages 3 and 4; unread bytes count as zeros.
NoteName DecodeNoteName(FrameSource& pak, int startPage);
// The name of note table entry 0..15, whatever its start page.
NoteName decodeEntryName(ConstBytes noteTable, int entry);

} // namespace ombrel
