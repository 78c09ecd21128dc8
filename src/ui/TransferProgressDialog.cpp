/*
 * Lays out a fixed-size, non-modal window from a template in dialog units, which DialogUnits
 * converts to pixels for the dialog's font. The caller drives it through setText and setProgress,
 * and the getters read back from the widgets, so no second copy of the state exists.
 */
#include "ui/TransferProgressDialog.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include "ui/DialogUnits.h"
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace ombrel::ui {

namespace {

// The template: 186 x 66 dialog units, the line at the top left, the bar below it.
constexpr QRect kDialog(0, 0, 186, 66);
constexpr QRect kLine(7, 7, 167, 14);
constexpr QRect kBar(7, 28, 167, 19);

} // namespace

TransferProgressDialog::TransferProgressDialog(QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)) {
    setObjectName("transferProgress");
    setWindowTitle(uiText(str::kProgramTitle));
    setModal(false);
    const DialogUnits units(font());
    setFixedSize(units.x(kDialog.width()), units.y(kDialog.height()));
    m_text->setGeometry(units.rect(kLine.x(), kLine.y(), kLine.width(), kLine.height()));
    m_bar->setGeometry(units.rect(kBar.x(), kBar.y(), kBar.width(), kBar.height()));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
}

void TransferProgressDialog::setText(const QString& text) {
    m_text->setText(text);
}

void TransferProgressDialog::setProgress(int value, int maximum) {
    // The range is set first because QProgressBar ignores a value outside its range. The maximum
    // is at least 1, as Qt shows a range of 0 to 0 as a busy indicator.
    m_bar->setRange(0, std::max(maximum, 1));
    m_bar->setValue(value);
}

QString TransferProgressDialog::text() const {
    return m_text->text();
}

int TransferProgressDialog::value() const {
    return m_bar->value();
}

int TransferProgressDialog::maximum() const {
    return m_bar->maximum();
}

} // namespace ombrel::ui
