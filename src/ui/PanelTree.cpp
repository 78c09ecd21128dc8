#include "ui/PanelTree.h"
#include <QHeaderView>

namespace ombrel::ui {

PanelTree::PanelTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &PanelTree::activated);
}

void PanelTree::showListing(const ops::Listing& listing) {
    clear();
    QTreeWidgetItem* root = addRoot(QString::fromStdString(listing.rootText));
    if (listing.totals)
        addTopLevel(QString::fromStdString(*listing.totals));
    for (const ops::ListingEntry& entry : listing.entries) {
        QTreeWidgetItem* item = addChild(QString::fromStdString(entry.text));
        if (entry.note)
            addNoteLine(item, QString::fromStdString(*entry.note));
    }
    if (listing.expanded)
        root->setExpanded(true);
}

QTreeWidgetItem* PanelTree::addRoot(const QString& text) {
    auto* root = new QTreeWidgetItem(this, QStringList{text});
    return root;
}

QTreeWidgetItem* PanelTree::addChild(const QString& text) {
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root)
        root = addRoot(QString());
    return new QTreeWidgetItem(root, QStringList{text});
}

void PanelTree::addNoteLine(QTreeWidgetItem* entry, const QString& text) {
    new QTreeWidgetItem(entry, QStringList{text});
}

void PanelTree::addTopLevel(const QString& text) {
    addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
}

void PanelTree::expandRoot() {
    if (QTreeWidgetItem* root = topLevelItem(0))
        root->setExpanded(true);
}

bool PanelTree::hasRealSelection() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return !selected.isEmpty() && selected.front() != topLevelItem(0);
}

QStringList PanelTree::childTexts() const {
    QStringList texts;
    if (QTreeWidgetItem* root = topLevelItem(0))
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
    return texts;
}

void PanelTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    emit activated();
}

} // namespace ombrel::ui
