/*
 * Shows one HTML help page from the program's resources and scrolls it to the anchor of the
 * requested context.
 */
#include "ui/HelpWindow.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QTextBrowser>
#include <QVBoxLayout>

// Stays outside the namespace, since Q_INIT_RESOURCE does not work inside one.
static void initHelpResource() {
    Q_INIT_RESOURCE(help);
}

namespace ombrel::ui {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_text(new QTextBrowser(this)) {
    initHelpResource();
    setObjectName("helpWindow");
    setWindowTitle(uiText(str::kHelpWindowTitle));
    m_text->setObjectName("helpText");
    m_text->setOpenLinks(true);
    m_text->setSource(QUrl("qrc:/help/ombrel-help.html"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(520, 420);
}

// Context 89 scrolls to the anchor "c89"; a window already open is moved there and brought
// forward.
void HelpWindow::showContext(int context) {
    m_context = context;
    show();
    m_text->scrollToAnchor(QStringLiteral("c%1").arg(context));
    raise();
    activateWindow();
}

} // namespace ombrel::ui
