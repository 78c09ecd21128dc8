#pragma once
// The header of a .GME file: the shared constant part, the restore mark, and the mirrors of the
// card's block states and links that the file's listing and transfers work from.
#include "card/FrameSource.h"
#include "card/PsDirectory.h"
#include "dbfile/DatabaseHeader.h"
#include <array>

namespace ombrel::db::gme {

inline constexpr Byte kRestorable = 1; // header byte 20: Restore may write the image to a card

using Mirror = std::array<Byte, ps::kBlockCount>;

// A complete header: the constant part, the restore mark, StateMirror (byte 0 of card frames
// 0..15) and LinkMirror (link bytes of directory frames 1..15; entry 0 is reserved and written
// as 0).
DatabaseHeaderBytes gmeHeader(const Mirror& stateMirror, const Mirror& linkMirror);

// The header a backup of the card starts with, its mirrors read from frames 0..15. A frame that
// cannot be read counts as zeros; the result is false then.
[[nodiscard]] bool HeaderFromCard(FrameSource& card, DatabaseHeaderBytes& header);

// Fills the tables' state and link entries from the header mirrors and builds the display
// order and free list from them.
void tablesFromHeader(std::span<const Byte, kHeaderSize> header, ps::DirectoryTables& tables);

} // namespace ombrel::db::gme
