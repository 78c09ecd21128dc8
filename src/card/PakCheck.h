#pragma once
// Whether an N64 pak carries a usable file system.
#include "card/FrameSource.h"

namespace ombrel {

// Reads pages 0, 0 again, 1 and 2. Usable when the ID block says formatted, its four copies
// agree, its checksum holds, and both inode pages carry a right checksum. A failed read makes
// the pak unusable and ends the check.
bool CheckPak(FrameSource& pak);

} // namespace ombrel
