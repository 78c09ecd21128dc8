#pragma once
// A copied save as a single-save file, and a single-save file as a copied save: what the
// command-line tool's save-export and save-import do with the card. A .mcs file holds the
// directory frame of the save's first block and its blocks; a .note file its note entry (bytes 6
// and 7 marked CA FE) and its pages; the raw form the blocks or pages alone.
#include "ops/SaveClipboard.h"
#include <optional>
#include <vector>

namespace ombrel::ops {

// The save of a clipboard that holds a complete one, in the .mcs / .note form (withDirectory)
// or raw.
std::vector<Byte> saveFileBytes(const SaveClipboard& clipboard, bool withDirectory);

// The save of a .mcs file (PlayStation) or a .note file (N64) as a copy would have left it: the
// directory frames of the blocks after the first hold only what a paste writes there. Nothing
// when the bytes are not such a file of the card mode.
std::optional<SaveClipboard> clipboardFromSaveFile(ConstBytes save, CardMode mode);

} // namespace ombrel::ops
