#pragma once
// The tree both panels show their listing in: the root item (the card's "Memory
// Card" or the database file's path) with one child per listed entry, a note
// line under an entry that has one, and the N64 totals line at the top level
// after the root. Every item carries the image pair of its kind; PlayStation
// entries show their save's icon instead, stepped by the icon animation.
//
// It keeps the listing it shows, so the panels answer questions about an item
// (its entry, its position, whether it is a note line) from the same value the
// command-line tool prints.
//
// Drags carry a save from one panel's tree to the other's: each tree knows its
// own side, a drag is taken only from the other side, and the item under the
// pointer is drop-highlighted while the drag is over the tree.
#include "ops/Listing.h"
#include "ui/EditRules.h"
#include "ui/IconAnimator.h"
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace ombrel::ui {

enum class PanelSide { Card, File };

class PanelTree : public QTreeWidget {
    Q_OBJECT
public:
    // The MIME type of a dragged save; its data is the side the drag started on.
    static constexpr const char* kSaveMimeType = "application/x-ombrel-save";
    // Items of the root's first entries whose handles are kept, in order.
    static constexpr int kItemHandleCount = 16;

    PanelTree(PanelSide side, QWidget* parent = nullptr);

    PanelSide side() const { return m_side; }

    // Shows the listing (whatever was shown before goes) and keeps it.
    void showListing(const ops::Listing& listing);
    // The root item alone, or nothing at all.
    const ops::Listing& listing() const { return m_listing; }
    // Counts the listings shown: an item taken before a change of this number is gone.
    int listingGeneration() const { return m_generation; }

    QTreeWidgetItem* rootItem() const { return topLevelItem(0); }
    QTreeWidgetItem* totalsItem() const { return m_totals; }
    // The items of the root's first children, in order (at most
    // kItemHandleCount).
    const std::vector<QTreeWidgetItem*>& itemHandles() const { return m_handles; }
    QTreeWidgetItem* selectedItem() const;

    // The listing entry an item stands for: an entry item, or the entry above a
    // note line.
    const ops::ListingEntry* entryOf(const QTreeWidgetItem* item) const;
    // The 0-based index of an entry item among the root's children; -1 for any
    // other item.
    int entryIndexOf(const QTreeWidgetItem* item) const;
    // A note line: the first child of one of the root's children.
    bool isNoteLine(const QTreeWidgetItem* item) const;

    // The 1-based position of the selected item among its siblings: 0 when the
    // root item is selected, 1 for the totals line beside the root. noSelection
    // is given when nothing is selected; a note line counts as nothing on the
    // file side.
    int selectedPosition(int noSelection) const;
    // True when an item other than the root is selected.
    bool hasRealSelection() const;
    // What an item stands for to Copy, Paste and Delete (nothing for a null item).
    EditTarget editTarget(const QTreeWidgetItem* item) const;

    // Whether the selection is the one the window's Copy, Paste and Delete act on: it is drawn
    // in the highlight then, in a muted grey otherwise.
    void setSelectionActive(bool active);
    bool selectionActive() const { return m_selectionActive; }

    // One step of the icon animation.
    void animateIcons() { m_icons.step(); }
    const IconAnimator& icons() const { return m_icons; }

    // The items as lines of text, in the text form of a listing.
    QString shownText() const;
    // The texts of the root's children, in order.
    QStringList childTexts() const;

    // Asked before a drag starts (the reader must be there with a card).
    void setDragGate(std::function<bool()> gate) { m_dragGate = std::move(gate); }
    // The file a dragged item is offered as as well, for a file manager to take; an empty path
    // offers none.
    void setDragFile(std::function<QString(QTreeWidgetItem*)> file) {
        m_dragFile = std::move(file);
    }
    // The data a dragged item starts from, made for each drag (nullptr: plain data); the save's
    // own mark and the file above are added to it.
    void setDragData(std::function<QMimeData*(QTreeWidgetItem*)> data) {
        m_dragData = std::move(data);
    }
    // What a drag of item carries; the caller owns it.
    QMimeData* dragDataOf(QTreeWidgetItem* item);
    QTreeWidgetItem* dropHighlighted() const { return m_dropHighlighted; }
    // A drag released over the viewport at `at`: a save from the other side is taken (and
    // saveDropped emitted with dropTargetOf the item there), anything else refused.
    bool takeDrop(const QMimeData* mime, const QPoint& at);
    // Where a save dropped on item is pasted: item itself, the entry of a note line, or the root
    // item (free space) for the totals line and for no item.
    QTreeWidgetItem* dropTargetOf(QTreeWidgetItem* item) const;

signals:
    // The user put the selection into this tree (click, selection change, focus,
    // right click).
    void activated();
    // A right click on an item, which is now selected: show the context menu
    // there.
    void itemMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos);
    // The Delete key with an item other than the root selected.
    void deletePressed();
    // A save dragged from the other panel was dropped onto target (perhaps none).
    void saveDropped(QTreeWidgetItem* target);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the column as wide as the tree, or as its widest shown text where that is wider.
    void fitColumn();
    bool fromOtherSide(const QMimeData* mime) const;
    void setDropHighlighted(QTreeWidgetItem* item);

    PanelSide m_side;
    ops::Listing m_listing;
    QTreeWidgetItem* m_totals = nullptr;
    std::vector<QTreeWidgetItem*> m_handles;
    IconAnimator m_icons;
    std::function<bool()> m_dragGate;
    std::function<QString(QTreeWidgetItem*)> m_dragFile;
    std::function<QMimeData*(QTreeWidgetItem*)> m_dragData;
    QTreeWidgetItem* m_dropHighlighted = nullptr;
    int m_generation = 0;
    bool m_selectionActive = true;
};

} // namespace ombrel::ui
