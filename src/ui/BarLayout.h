#pragma once
// Where the command bar puts its buttons and captions, and how large its caption font is: pure
// arithmetic on the bar's width, the layout and the display's logical resolution.
#include <array>

namespace ombrel::ui {

inline constexpr int kBarButtonCount = 8;

// A button rectangle with inclusive edges.
struct BarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const BarRect&) const = default;
};

// Left edges of the eight slots for a client width: fixed up to 902 (compact: 640) pixels, spread
// evenly over wider bars.
std::array<int, kBarButtonCount> barSlotLefts(int clientWidth, bool compact);
// The button rectangle of a slot starting at slotLeft.
BarRect barButtonRect(int slotLeft, bool compact);

// The cell of a caption of `length` characters, `height` pixels high, under the slot starting
// at slotLeft in a bar `barHeight` pixels high. It is centred on the assumed character width of
// the layout and stands on the caption line, lifted where the cell would reach past the bar's
// bottom edge (the compact bar is 92 pixels high, its caption line 80).
BarRect barCaptionRect(int slotLeft, int length, int height, int barHeight, bool compact);

// Caption font height in pixels for the display's logical resolution (0 when not known).
int barCaptionHeight(int displayDpi, bool compact);

} // namespace ombrel::ui
