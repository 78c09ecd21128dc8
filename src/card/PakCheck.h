#pragma once
// Whether an N64 pak carries a usable file system.
#include "card/FrameSource.h"
#include "card/PakIdArea.h"
#include <optional>

namespace ombrel {

// Reads pages 0, 0 again, 1 and 2 and judges the ID area (see PakIdArea.h) from the second
// read of page 0 and the two inode pages. Nothing when a read failed: the check ends there.
std::optional<PakIdAreaCheck> CheckPak(FrameSource& pak);

} // namespace ombrel
