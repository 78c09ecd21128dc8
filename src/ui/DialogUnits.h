#pragma once
// Dialog layouts are given in dialog units: a horizontal unit is a quarter of the dialog font's
// average character width, a vertical unit an eighth of its height.
#include <QFont>
#include <QRect>

namespace ombrel::ui {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    // From the units' two base values directly (tests).
    DialogUnits(int averageCharWidth, int charHeight)
        : m_charWidth(averageCharWidth), m_charHeight(charHeight) {}

    int x(int units) const { return units * m_charWidth / 4; }
    int y(int units) const { return units * m_charHeight / 8; }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(x(left), y(top), x(width), y(height));
    }

private:
    int m_charWidth;
    int m_charHeight;
};

} // namespace ombrel::ui
