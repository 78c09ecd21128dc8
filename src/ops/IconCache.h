#pragma once
// The decoded icons of the listed PlayStation blocks: slot s belongs to the s-th listed block
// (0-based) and holds the three images of its save's icon. The panel draws the slots whose
// present flag is set.
#include "card/IconDecoder.h"
#include "card/PsLayout.h"
#include <array>

namespace ombrel::ops {

struct IconCache {
    static constexpr std::size_t kSlotCount = ps::kSaveBlockCount; // 15
    static constexpr std::size_t kFlagCount = ps::kBlockCount;     // 16; the last is never set

    std::array<ps::DecodedIcon, kSlotCount> images{};
    std::array<bool, kFlagCount> present{};

    void clearPresent() { present.fill(false); }
    void clear() {
        images = {};
        clearPresent();
    }
};

} // namespace ombrel::ops
