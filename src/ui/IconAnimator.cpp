/*
 * Keeps the prepared icons of each listed save and puts the current image on all their tree items
 * at every step.
 */
#include "ui/IconAnimator.h"
#include "ui/PanelImages.h"
#include <QPixmap>
#include <QTreeWidgetItem>

namespace ombrel::ui {

void IconAnimator::add(QTreeWidgetItem* item, const ps::DecodedIcon& images) {
    Item entry{item, {}};
    for (std::size_t i = 0; i < ps::kIconImageCount; ++i) {
        // The same picture whether or not the item is selected.
        const QPixmap pixmap = QPixmap::fromImage(saveIconImage(images[i]));
        entry.images[i].addPixmap(pixmap, QIcon::Normal);
        entry.images[i].addPixmap(pixmap, QIcon::Selected);
    }
    // Has to come before the move, which empties entry.
    show(entry);
    m_items.push_back(std::move(entry));
}

// Shows first and advances afterwards, so frame() already names the next tick's image.
void IconAnimator::step() {
    for (const Item& item : m_items)
        show(item);
    m_animation.advance();
}

void IconAnimator::show(const Item& item) const {
    item.item->setIcon(0, item.images[m_animation.frame()]);
}

} // namespace ombrel::ui
