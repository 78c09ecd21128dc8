/*
 * Resizes the button to its picture and paints it unscaled from the top left corner.
 */
#include "ui/PictureButton.h"
#include <QPainter>

namespace ombrel::ui {

void PictureButton::setPicture(const QPixmap& picture) {
    m_picture = picture;
    resize(picture.size());
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace ombrel::ui
