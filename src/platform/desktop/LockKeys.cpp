/*
 * Reads the three lock indicators through the X keyboard extension, on the display connection that
 * Qt already holds. Without X11 support or an X11 display the result is empty, which differs from
 * all keys being off.
 */
#include "platform/desktop/LockKeys.h"
#include <QGuiApplication>

#ifdef OMBREL_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace ombrel {

#ifdef OMBREL_HAVE_X11

namespace {

// One named indicator of the core keyboard; false when the display does not have it.
bool indicatorOn(Display* display, const char* name) {
    // True means look up only: a name the server has never seen gives None instead of a new atom.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}

} // namespace

std::optional<LockKeys> readLockKeys() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    LockKeys keys;
    keys.caps = indicatorOn(display, "Caps Lock");
    keys.num = indicatorOn(display, "Num Lock");
    keys.scroll = indicatorOn(display, "Scroll Lock");
    return keys;
}

#else

std::optional<LockKeys> readLockKeys() {
    return std::nullopt;
}

#endif

} // namespace ombrel
