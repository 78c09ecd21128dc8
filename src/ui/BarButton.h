#pragma once
// One button of the command bar: a tool button showing its picture above and its caption below,
// at the places the bar's layout gives (the picture's rectangle and the caption's cell, in the
// bar's coordinates). Only the picture is the button: a press there that is released there acts;
// a press dragged off the picture is abandoned, even when the pointer comes back before the
// release. It takes the keyboard focus with Tab and acts on Space, is named by its caption for
// assistive tools, and shows its picture grayed while it is disabled.
#include "ui/BarLayout.h"
#include <QToolButton>

namespace ombrel::ui {

class BarButton : public QToolButton {
    Q_OBJECT
public:
    BarButton(const QString& caption, QWidget* bar);

    void setPictures(int normal, int pressed);
    // Where the picture and the caption stand in the bar; the button covers both.
    void place(const BarRect& picture, const BarRect& caption);
    void placeCaption(const BarRect& caption);
    const BarRect& pictureRect() const { return m_picture; }

protected:
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateGeometry();

    int m_normalPicture = 0;
    int m_pressedPicture = 0;
    BarRect m_picture;
    BarRect m_caption;
    bool m_abandoned = false;
};

} // namespace ombrel::ui
