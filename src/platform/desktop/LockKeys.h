#pragma once
// The state of the lock keys (Caps Lock, Num Lock, Scroll Lock), for the status bar's indicators.
// Qt does not tell it; on an X11 display the keyboard extension does. Elsewhere (Wayland, the
// offscreen platform) nothing is known.
#include <optional>

namespace ombrel {

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock keys' state now, or nothing when the platform does not tell it.
std::optional<LockKeys> readLockKeys();

} // namespace ombrel
