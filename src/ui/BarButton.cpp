/*
 * Paints a tool button by hand from two rectangles in the bar's coordinates and limits its clicks
 * to the picture. The widget covers both rectangles, so painting and hit testing convert between
 * bar and widget coordinates through geometry().topLeft(). m_abandoned carries a broken-off press
 * from one mouse move to the next until a new press clears it.
 */
#include "ui/BarButton.h"
#include "ui/Artwork.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace ombrel::ui {

namespace {

QRect qRect(const BarRect& r) {
    // Both corners belong to the rectangle: left 10 and right 19 give a width of 10.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

} // namespace

BarButton::BarButton(const QString& caption, QWidget* bar) : QToolButton(bar) {
    setText(caption);
    setAccessibleName(caption);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::TabFocus);
}

void BarButton::setPictures(int normal, int pressed) {
    m_normalPicture = normal;
    m_pressedPicture = pressed;
    const QPixmap shown = picture(normal);
    // paintEvent draws from the picture numbers, not from this icon.
    setIcon(QIcon(shown));
    setIconSize(shown.size());
    update();
}

void BarButton::place(const BarRect& picture, const BarRect& caption) {
    m_picture = picture;
    m_caption = caption;
    updateGeometry();
}

void BarButton::placeCaption(const BarRect& caption) {
    m_caption = caption;
    updateGeometry();
}

// Hides QWidget::updateGeometry, which is not virtual, so Qt's own calls to that function do not
// come here.
void BarButton::updateGeometry() {
    setGeometry(qRect(m_picture).united(qRect(m_caption)));
    update();
}

bool BarButton::hitButton(const QPoint& pos) const {
    // With the button at (100, 8), a pointer at (5, 5) is tested as (105, 13).
    const QPoint inBar = pos + geometry().topLeft();
    return m_picture.contains(inBar.x(), inBar.y());
}

void BarButton::mousePressEvent(QMouseEvent* event) {
    m_abandoned = false;
    QToolButton::mousePressEvent(event);
}

void BarButton::mouseMoveEvent(QMouseEvent* event) {
    // The button keeps the pointer while it is held, so it sees the pointer leave for another
    // window too.
    if (m_abandoned) {
        // QToolButton's own handler would press the button again once the pointer returned to the
        // picture.
        event->accept();
        return;
    }
    if (isDown() && !hitButton(event->position().toPoint())) {
        m_abandoned = true;
        // A button that is already up when the mouse is released does not click.
        setDown(false);
        event->accept();
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void BarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint origin = geometry().topLeft();
    const QRect pictureRect = qRect(m_picture).translated(-origin);
    QPixmap shown = picture(isDown() ? m_pressedPicture : m_normalPicture);
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    // The picture is drawn at its own size from the top left corner, not scaled to the rectangle.
    painter.drawPixmap(pictureRect.topLeft(), shown);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = pictureRect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    const QRect captionRect = qRect(m_caption).translated(-origin);
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColor(Qt::black)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    // drawText takes the baseline here, so the ascent is added: top 80 with ascent 12 draws at 92.
    painter.drawText(captionRect.left(), captionRect.top() + painter.fontMetrics().ascent(),
                     text());
}

} // namespace ombrel::ui
