#include "ui/DialogUnits.h"
#include <QFontMetrics>

namespace ombrel::ui {

namespace {

// The average width of the 52 Latin letters, rounded: the usual measure of a dialog font.
int averageLetterWidth(const QFontMetrics& metrics) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
    : m_charWidth(averageLetterWidth(QFontMetrics(font))),
      m_charHeight(QFontMetrics(font).height()) {}

} // namespace ombrel::ui
