/*
 * A bar that starts hidden and is shown or hidden by the number of findings passed to
 * showFindings.
 */
#include "ui/RepairBar.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ombrel::ui {

RepairBar::RepairBar(QWidget* parent)
    : QWidget(parent), m_label(new QLabel),
      m_button(new QPushButton(uiText(str::kRepairBarButton))) {
    setObjectName("repairBar");
    m_label->setObjectName("repairBarText");
    m_button->setObjectName("repairBarButton");
    // Without automatic filling a plain child widget would not paint the tooltip background chosen
    // on the next line.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    m_label->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    // The layout makes the bar the parent, and so the owner, of both widgets. Stretch 1 gives the
    // label the spare width.
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &RepairBar::repairClicked);
    hide();
}

void RepairBar::showFindings(int findings) {
    // A negative count hides the bar just like 0.
    if (findings <= 0) {
        hide();
        return;
    }
    m_label->setText(
        QString::fromStdString(str::format(str::kRepairBarText, std::to_string(findings))));
    show();
}

QString RepairBar::text() const {
    return m_label->text();
}

} // namespace ombrel::ui
