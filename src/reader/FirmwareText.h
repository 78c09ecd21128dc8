#pragma once
// The firmware version byte as the user reads it: bits 7-6 major, 5-2 minor, 1-0 sub-minor,
// shown "%d.%d%d" (0x44 reads "1.10").
#include "platform/Bytes.h"
#include <string>

namespace ombrel {

inline std::string firmwareText(Byte version) {
    return std::to_string(version >> 6) + "." + std::to_string((version >> 2) & 0x0F) +
           std::to_string(version & 0x03);
}

} // namespace ombrel
