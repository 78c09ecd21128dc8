/*
 * Supplies the images of the tree items: icon pairs are built on first use and then kept, while
 * save icons are converted pixel by pixel on each call.
 */
#include "ui/PanelImages.h"
#include "ui/Artwork.h"
#include <QHash>

namespace ombrel::ui {

QIcon treeImagePair(int pair) {
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(pair); it != cache.constEnd())
        return *it;
    // Pairs outside the list return before the insert, so they never enter the cache.
    if (pair < 0 || std::size_t(pair) >= kTreeImagePairs.size())
        return {};
    const auto [normal, selected] = kTreeImagePairs[std::size_t(pair)];
    QIcon icon;
    icon.addPixmap(picture(normal), QIcon::Normal);
    icon.addPixmap(picture(selected), QIcon::Selected);
    cache.insert(pair, icon);
    return icon;
}

QImage saveIconImage(const ps::IconImage& image) {
    constexpr int side = int(ps::kIconSide);
    QImage result(side, side, QImage::Format_RGB32);
    for (int row = 0; row < side; ++row) {
        // The decoded rows run from the bottom row up.
        const int y = side - 1 - row;
        for (int x = 0; x < side; ++x) {
            // The mask keeps the palette index within 0 to 15. Entry 18 is row 1, x 2, and lands
            // at y = 15 - 1 = 14.
            const ps::Rgb colour = ps::IconPalette[image[std::size_t(row * side + x)] & 0x0F];
            result.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
        }
    }
    return result;
}

} // namespace ombrel::ui
