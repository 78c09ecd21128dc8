#pragma once
// The main window's fixed sizes and position for a screen size: the compact layout of small
// screens, the window rectangle centred with equal margins, and the pane sizes. The window and
// its tests compute them here alike.
#include <QRect>
#include <QSize>

namespace ombrel::ui {

struct WindowLayout {
    bool compact = false;     // the screen is narrower than 1,001 or lower than 701 pixels
    QRect window;             // the outer window rectangle, frame included
    int topRowHeight = 0;     // the row of the two panels
    int commandBarHeight = 0; // kept at this height
    int outerWidth = 0;       // the command bar's width
    QSize cardPanel;          // initial size; its width is kept
    QSize filePanel;          // initial size
    int fileColumnWidth = 0;
    int titleStripHeight = 0; // the card panel's strip below its tree
};

inline constexpr int kLargeScreenMinWidth = 1001;
inline constexpr int kLargeScreenMinHeight = 701;

bool isCompactScreen(QSize screen);
WindowLayout computeWindowLayout(QSize screen);

} // namespace ombrel::ui
