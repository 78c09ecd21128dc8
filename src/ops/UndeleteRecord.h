#pragma once
// The one-step undo of the last delete, on the card or in the database file: the before-image
// of what the delete overwrote (the directory frames of a PlayStation save, the system pages of
// an N64 pak, and in a file its header and notes area), and the place it belongs to (the file,
// or the card as the delete left it). Undelete writes it back only onto the same side, the same
// card mode and the same file or card; a refused Undelete keeps the record for later.
#include "ops/SaveMedium.h"
#include <string>

namespace ombrel::ops {

struct UndeleteRecord {
    bool available = false;
    BeforeImage image;
    // The deleted save's title, for the line that says it is back.
    std::string title;

    Side side() const { return image.place.side; }
    CardMode mode() const { return image.place.mode; }
};

} // namespace ombrel::ops
