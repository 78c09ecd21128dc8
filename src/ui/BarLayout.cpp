#include "ui/BarLayout.h"
#include <algorithm>

namespace ombrel::ui {
namespace {

// Normal and compact geometry: fixed slot lefts, the widest bar that keeps them, the step of the
// spread slots, the button's width and height (right = left + width, bottom = top + height), the
// caption's line and the character width assumed for centring it, and the caption font height at
// 120 dots per inch.
struct Geometry {
    std::array<int, kBarButtonCount> fixedLefts;
    int fixedUpToWidth;
    int spreadBase; // e = (w - spreadBase) / 9
    int spreadStep; // slot i (0-based) starts at (i + 1) e + i * spreadStep
    int buttonTop;
    int buttonWidth;
    int buttonHeight;
    int captionTop;
    int captionCharWidth;
    int fontHeightAt120Dpi;
};

constexpr Geometry kNormal{
    {10, 120, 230, 340, 450, 560, 670, 780}, 902, 784, 98, 15, 98, 96, 111, 9, 20};
constexpr Geometry kCompact{
    {4, 83, 162, 241, 320, 399, 478, 557}, 640, 560, 70, 10, 70, 68, 80, 7, 14};

const Geometry& geometry(bool compact) {
    return compact ? kCompact : kNormal;
}

} // namespace

std::array<int, kBarButtonCount> barSlotLefts(int clientWidth, bool compact) {
    const Geometry& g = geometry(compact);
    if (clientWidth <= g.fixedUpToWidth)
        return g.fixedLefts;
    const int e = (clientWidth - g.spreadBase) / 9;
    std::array<int, kBarButtonCount> lefts{};
    for (int i = 0; i < kBarButtonCount; ++i)
        lefts[i] = (i + 1) * e + i * g.spreadStep;
    return lefts;
}

BarRect barButtonRect(int slotLeft, bool compact) {
    const Geometry& g = geometry(compact);
    return {slotLeft, g.buttonTop, slotLeft + g.buttonWidth, g.buttonTop + g.buttonHeight};
}

BarRect barCaptionRect(int slotLeft, int length, int height, int barHeight, bool compact) {
    const Geometry& g = geometry(compact);
    const int left = slotLeft + (g.buttonWidth - length * g.captionCharWidth) / 2;
    const int top = std::max(0, std::min(g.captionTop, barHeight - height));
    return {left, top, left + length * g.captionCharWidth - 1, top + height - 1};
}

int barCaptionHeight(int displayDpi, bool compact) {
    const Geometry& g = geometry(compact);
    if (displayDpi == 0)
        return g.fontHeightAt120Dpi;
    // Single precision, as the sizes were tuned with it: 96 dpi gives 16 and 11.
    const float scale = 120.0f / static_cast<float>(displayDpi);
    const int height = static_cast<int>(static_cast<float>(g.fontHeightAt120Dpi) / scale);
    return height == 0 ? g.fontHeightAt120Dpi : height;
}

} // namespace ombrel::ui
