#pragma once
// The icons of the listed PlayStation saves, shown as the images of their tree items and stepped
// through their three images, one step per tick of the panel's timer.
#include "card/IconDecoder.h"
#include <QIcon>
#include <array>
#include <vector>

class QTreeWidgetItem;

namespace ombrel::ui {

class IconAnimator {
public:
    // Forgets every item (the tree is about to be emptied).
    void clear() { m_items.clear(); }
    // Shows the icon as the item's image, at the image the animation is at.
    void add(QTreeWidgetItem* item, const ps::DecodedIcon& images);
    // One step: every item shows image n, then n moves on (0, 1, 2, 0, ...). An icon that is not
    // animated holds its first image in all three, so it stays still.
    void step();

    std::size_t frame() const { return m_animation.frame(); }
    bool empty() const { return m_items.empty(); }

private:
    struct Item {
        QTreeWidgetItem* item;
        std::array<QIcon, ps::kIconImageCount> images;
    };
    void show(const Item& item) const;

    std::vector<Item> m_items;
    ps::IconAnimation m_animation;
};

} // namespace ombrel::ui
