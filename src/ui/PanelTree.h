#pragma once
// The tree both panels show their listing in: one root item with its children, a note line under
// a child where the listing has one, and top-level items after the root.
#include "ops/Listing.h"
#include <QTreeWidget>

namespace ombrel::ui {

class PanelTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit PanelTree(QWidget* parent = nullptr);

    // Shows a listing: the root, its entries with their note lines, the totals line after it.
    void showListing(const ops::Listing& listing);

    QTreeWidgetItem* addRoot(const QString& text);
    QTreeWidgetItem* addChild(const QString& text);
    void addNoteLine(QTreeWidgetItem* entry, const QString& text);
    void addTopLevel(const QString& text);
    void expandRoot();

    // True when an item other than the root (or a top-level item after it) is selected.
    bool hasRealSelection() const;
    // The texts of the root's children, in order (tests and diagnostics).
    QStringList childTexts() const;

signals:
    // The user put the selection into this tree.
    void activated();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace ombrel::ui
