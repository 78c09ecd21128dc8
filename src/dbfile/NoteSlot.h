#pragma once
// A note of a database file: at most 255 seven-bit characters and a 0 byte in a 256-byte slot.
// Bit 7 of a character (LineEndBit) says that a line break follows it; no line-break bytes are
// stored.
#include "dbfile/DbLayout.h"
#include "platform/Bytes.h"
#include <span>
#include <string>
#include <string_view>

namespace ombrel::db {

using NoteSlotView = std::span<const Byte, kNoteSlotSize>;
using NoteSlotSpan = std::span<Byte, kNoteSlotSize>;

// The note as one listing line: its characters masked to 7 bits, line breaks not shown.
std::string noteLineText(NoteSlotView slot);

// The note as editable text: a '\n' after every character that carries LineEndBit.
std::string noteEditText(NoteSlotView slot);

// Stores edited text into the slot: '\r' is dropped, '\n' sets LineEndBit on the character
// stored before it (and is dropped when there is none), every other character is stored. At
// most 255 characters are kept and a 0 byte follows them; the bytes after it keep their values.
// Characters outside 7-bit ASCII are stored as '?' (one per UTF-8 sequence).
void storeNoteText(std::string_view text, NoteSlotSpan slot);

} // namespace ombrel::db
