#pragma once
// Deleting a note from a pak, one page at a time.
#include "card/FrameSource.h"

namespace ombrel {

// Frees one page of a note in both inode pages (1 and 2). Until entryCleared is set, it also
// marks unused the first note entry that starts at this page and sets entryCleared; the caller
// clears entryCleared before the note's first page. The rest of the entry and the page's data
// stay, so the note can be brought back. A page outside 5..127 has no inode entry to free; its
// note entry is still looked for. False when a read or write failed.
bool FreeNote(FrameSource& pak, int page, bool& entryCleared);

} // namespace ombrel
