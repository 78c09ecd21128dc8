/*
 * Picks one of two fixed size tables by the screen size, centres the window and copies the pane
 * sizes from the table.
 */
#include "ui/WindowLayout.h"
#include <algorithm>

namespace ombrel::ui {

namespace {

struct Sizes {
    QSize nominalWindow;
    int topRow;
    int commandBar;
    int outerWidth;
    QSize cardPanel;
    QSize filePanel;
    int titleStrip;
};

constexpr Sizes kLarge{{900, 679}, 459, 136, 902, {343, 455}, {542, 459}, 43};
constexpr Sizes kCompact{{643, 483}, 307, 92, 640, {243, 305}, {385, 307}, 31};

} // namespace

bool isCompactScreen(QSize screen) {
    // One short side is enough: 1280 x 700 is compact.
    return screen.width() < kLargeScreenMinWidth || screen.height() < kLargeScreenMinHeight;
}

WindowLayout computeWindowLayout(QSize screen) {
    WindowLayout layout;
    layout.compact = isCompactScreen(screen);
    const Sizes& s = layout.compact ? kCompact : kLarge;
    // Integer division truncates toward zero, as the margins are meant to.
    int left = (screen.width() - s.nominalWindow.width()) / 2;
    int top = (screen.height() - s.nominalWindow.height()) / 2;
    if (layout.compact) {
        // On 640 x 480 both margins come out as -1; raised to 0, they make the window fill the
        // screen instead of reaching past it.
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    // Equal margins on both sides: the rectangle runs to (screen - left, screen - top).
    layout.window =
        QRect(QPoint(left, top), QPoint(screen.width() - left - 1, screen.height() - top - 1));
    layout.topRowHeight = s.topRow;
    layout.commandBarHeight = s.commandBar;
    layout.outerWidth = s.outerWidth;
    layout.cardPanel = s.cardPanel;
    layout.filePanel = s.filePanel;
    layout.fileColumnWidth = s.filePanel.width();
    layout.titleStripHeight = s.titleStrip;
    return layout;
}

} // namespace ombrel::ui
