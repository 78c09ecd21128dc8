/*
 * Shows one panel's listing as a tree, answers questions about its items and carries saves between
 * the panels by drag and drop. showListing() copies the listing and adds the entry items in the
 * same order, so an item's index under the root is also its index in the kept entries; entryOf()
 * and, through it, editTarget() and dropTargetOf() build on that. The item pointers kept as
 * members are valid only until the next showListing(). A drag is tagged with the side it starts
 * on, and a tree takes it only when that tag differs from its own.
 */
#include "ui/PanelTree.h"
#include "ui/PanelImages.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

namespace ombrel::ui {

namespace {

// The item has no parent yet: the caller must add it to the tree, which then owns and deletes it.
QTreeWidgetItem* newItem(const std::string& text, int imagePair) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    item->setIcon(0, treeImagePair(imagePair));
    return item;
}

// The forms of an entry's game text, widest first.
constexpr int kGameFormsRole = Qt::UserRole;

// Draws an entry's item and, right-aligned beside its text in grey, the widest form of its save's
// game that fits there; a line whose text leaves no room for even the narrowest shows none (its
// tip still names the game). The game takes no width of its own: titles are never pushed out.
class GameTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class draws the icon, the text and the selection first; the game is then
        // painted over the free part of the same cell.
        QStyledItemDelegate::paint(painter, option, index);
        const QStringList forms = index.data(kGameFormsRole).toStringList();
        if (forms.isEmpty())
            return;
        // The option passed in is const and lacks the item's own text and font, so a copy is
        // filled from the index before anything is measured.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int gap = 2 * opt.fontMetrics.horizontalAdvance(QLatin1Char(' '));
        // With a text rectangle 200 pixels wide, a margin of 3, a gap of 8 and a title of 120, the
        // room is 200 - 6 - 8 - 120 = 66. Of forms 90 and 60 wide, the second is drawn. A long
        // title makes the room negative, and then no form fits.
        const int room =
            textRect.width() - 2 * margin - gap - opt.fontMetrics.horizontalAdvance(opt.text);
        // The forms come widest first, so the first one that fits is the widest possible and ends
        // the search.
        for (const QString& form : forms) {
            if (opt.fontMetrics.horizontalAdvance(form) > room)
                continue;
            const QPalette::ColorGroup group =
                opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            painter->save();
            painter->setFont(opt.font);
            painter->setPen(opt.state & QStyle::State_Selected
                                ? opt.palette.color(group, QPalette::HighlightedText)
                                : opt.palette.color(group, QPalette::PlaceholderText));
            painter->drawText(textRect.adjusted(margin, 0, -margin, 0),
                              Qt::AlignRight | Qt::AlignVCenter, form);
            painter->restore();
            return;
        }
    }
};

// An entry's item: its text, with its save's game (drawn beside it) as its tip.
QTreeWidgetItem* entryItem(const ops::ListingEntry& entry) {
    // An entry without game forms gets neither tip nor role data, and the delegate then draws only
    // the plain item.
    QTreeWidgetItem* item = newItem(entry.text, entry.imagePair);
    QStringList forms;
    for (const std::string& form : ops::gameTextForms(entry))
        forms << QString::fromStdString(form);
    if (!forms.isEmpty()) {
        item->setToolTip(0, forms.front());
        item->setData(0, kGameFormsRole, forms);
    }
    return item;
}

QByteArray sideTag(PanelSide side) {
    return side == PanelSide::Card ? QByteArrayLiteral("card") : QByteArrayLiteral("file");
}

} // namespace

PanelTree::PanelTree(PanelSide side, QWidget* parent) : QTreeWidget(parent), m_side(side) {
    setHeaderHidden(true);
    // Long texts are shown whole: the tree scrolls sideways instead of cutting them. Otherwise the
    // one column is as wide as the tree, so that the games are drawn at its right edge.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A stretched last section would take its width from the view and override the one fitColumn()
    // sets.
    header()->setStretchLastSection(false);
    setItemDelegate(new GameTextDelegate(this));
    connect(this, &QTreeWidget::itemExpanded, this, &PanelTree::fitColumn);
    connect(this, &QTreeWidget::itemCollapsed, this, &PanelTree::fitColumn);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own drop indicator is off because setDropHighlighted() marks the target instead.
    setDropIndicatorShown(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &PanelTree::activated);
    // A click on the item already selected changes no selection, so the click has to activate the
    // panel as well.
    connect(this, &QTreeWidget::itemClicked, this, &PanelTree::activated);
}

void PanelTree::showListing(const ops::Listing& listing) {
    // clear() below deletes the items, so the pointers to them are dropped first; a leftover
    // m_dropHighlighted would be written to by the next setDropHighlighted().
    m_icons.clear();
    m_handles.clear();
    m_totals = nullptr;
    m_dropHighlighted = nullptr;
    ++m_generation;
    // Emptying and filling the tree is no choice of the user's: the panel keeps or loses the
    // selection without becoming the active one.
    const QSignalBlocker quiet(this);
    clear();
    // Pointers that entryOf() gave out refer to the old entries and must not be used after this.
    m_listing = listing;

    auto* root = newItem(listing.rootText, listing.rootImagePair);
    addTopLevelItem(root);
    for (const ops::ListingEntry& entry : listing.entries) {
        QTreeWidgetItem* item = entryItem(entry);
        root->addChild(item);
        if (entry.icon)
            m_icons.add(item, entry.icon->images);
        if (entry.note)
            item->addChild(newItem(*entry.note, ops::kNoteLineImagePair));
        if (int(m_handles.size()) < kItemHandleCount)
            m_handles.push_back(item);
    }
    if (listing.totals) {
        m_totals = newItem(*listing.totals, listing.totalsImagePair);
        addTopLevelItem(m_totals);
    }
    // Only the root opens: an entry's note line shows once the user opens the entry.
    if (listing.expanded)
        root->setExpanded(true);
    // The blocker also holds back itemExpanded, so opening the root did not fit the column; it is
    // done here by hand.
    fitColumn();
}

void PanelTree::fitColumn() {
    // In a viewport of 300 pixels, a widest item of 420 makes the column 420 and the tree scrolls;
    // a widest item of 180 leaves it at 300.
    setColumnWidth(0, std::max(viewport()->width(), sizeHintForColumn(0)));
}

void PanelTree::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitColumn();
}

QTreeWidgetItem* PanelTree::selectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

int PanelTree::entryIndexOf(const QTreeWidgetItem* item) const {
    QTreeWidgetItem* root = rootItem();
    // Only direct children of the root count, so the totals line, note lines and the root itself
    // all give -1.
    if (!item || !root || item->parent() != root)
        return -1;
    return root->indexOfChild(const_cast<QTreeWidgetItem*>(item));
}

const ops::ListingEntry* PanelTree::entryOf(const QTreeWidgetItem* item) const {
    // A note line is answered for by its entry, one level up.
    if (isNoteLine(item))
        item = item->parent();
    const int index = entryIndexOf(item);
    if (index < 0 || std::size_t(index) >= m_listing.entries.size())
        return nullptr;
    return &m_listing.entries[std::size_t(index)];
}

bool PanelTree::isNoteLine(const QTreeWidgetItem* item) const {
    return item && item->parent() && entryIndexOf(item->parent()) >= 0 &&
           item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item)) == 0;
}

int PanelTree::selectedPosition(int noSelection) const {
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return noSelection;
    if (item == rootItem())
        return 0;
    if (item == m_totals)
        return 1;
    // Entry positions start at 1, so index 4 gives 5; a note line has index -1 and falls back to
    // noSelection.
    const int index = entryIndexOf(item);
    return index >= 0 ? index + 1 : noSelection;
}

bool PanelTree::hasRealSelection() const {
    QTreeWidgetItem* item = selectedItem();
    return item && item != rootItem();
}

void PanelTree::setSelectionActive(bool active) {
    m_selectionActive = active;
    // The colours start from the application's palette, not the tree's current one, so that going
    // active again brings back the normal highlight.
    QPalette shown = QApplication::palette(this);
    if (!active) {
        // Both groups are changed, so the selection stays muted whether or not the window is the
        // active one.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            shown.setColor(group, QPalette::Highlight, shown.color(group, QPalette::Midlight));
            shown.setColor(group, QPalette::HighlightedText, shown.color(group, QPalette::Text));
        }
    }
    setPalette(shown);
}

EditTarget PanelTree::editTarget(const QTreeWidgetItem* item) const {
    if (!item)
        return EditTarget::Nothing;
    if (item == rootItem())
        return EditTarget::Root;
    if (item == m_totals)
        return EditTarget::Totals;
    // This test must come before entryOf(), which maps a note line to its entry and would have it
    // classed like the entry itself.
    if (isNoteLine(item))
        return EditTarget::NoteLine;
    const ops::ListingEntry* entry = entryOf(item);
    if (!entry)
        return EditTarget::Nothing;
    // Transferability is checked before the kind, so an empty or deleted entry that may not be
    // transferred is Unreadable, not Free.
    if (!ops::mayTransfer(*entry))
        return EditTarget::Unreadable;
    if (entry->kind == ops::EntryKind::Null || entry->kind == ops::EntryKind::Deleted)
        return EditTarget::Free;
    return EditTarget::Save;
}

// Each level is indented by two more spaces: none for the root and the totals line, two for
// entries, four for note lines.
QString PanelTree::shownText() const {
    QString text;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        text += top->text(0) + '\n';
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* entry = top->child(c);
            text += QStringLiteral("  ") + entry->text(0) + '\n';
            for (int n = 0; n < entry->childCount(); ++n)
                text += QStringLiteral("    ") + entry->child(n)->text(0) + '\n';
        }
    }
    return text;
}

QStringList PanelTree::childTexts() const {
    QStringList texts;
    if (QTreeWidgetItem* root = rootItem())
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
    return texts;
}

void PanelTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    emit activated();
}

void PanelTree::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    // An item already selected is left alone. The signal below is emitted in both cases, since no
    // selection change would announce the panel then.
    if (item != selectedItem()) {
        setCurrentItem(item);
        setFocus(Qt::MouseFocusReason);
    }
    emit activated();
    emit itemMenuRequested(item, event->globalPos());
}

void PanelTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // A held key deletes once.
        QTreeWidgetItem* item = selectedItem();
        if (item && item != rootItem() && !event->isAutoRepeat())
            emit deletePressed();
        // The key ends here even on the root or on a repeat, and is not passed to the base class.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void PanelTree::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    // Without a gate set, dragging is always allowed; a gate that says no stops it before the
    // panel is activated.
    if (!item || (m_dragGate && !m_dragGate()))
        return;
    emit activated();
    if (item == rootItem())
        return;
    setCurrentItem(item);
    // The result of exec() is not used and no row is removed here, whereas Qt's own startDrag()
    // deletes the dragged rows after a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(dragDataOf(item));
    drag->setPixmap(item->icon(0).pixmap(iconSize()));
    drag->setHotSpot(QPoint(0, 0));
    // A file manager takes the file as a copy.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

QMimeData* PanelTree::dragDataOf(QTreeWidgetItem* item) {
    QMimeData* mime = m_dragData ? m_dragData(item) : nullptr;
    if (!mime)
        mime = new QMimeData;
    // The tag is added to the supplied data as well as to the plain fallback, since the other tree
    // recognises a save by it alone.
    mime->setData(kSaveMimeType, sideTag(m_side));
    if (m_dragFile) {
        const QString file = m_dragFile(item);
        if (!file.isEmpty())
            mime->setUrls({QUrl::fromLocalFile(file)});
    }
    return mime;
}

bool PanelTree::fromOtherSide(const QMimeData* mime) const {
    return mime && mime->hasFormat(kSaveMimeType) && mime->data(kSaveMimeType) != sideTag(m_side);
}

void PanelTree::setDropHighlighted(QTreeWidgetItem* item) {
    // Move events arrive continually, so nothing is repainted while the pointer stays on the same
    // item.
    if (item == m_dropHighlighted)
        return;
    if (m_dropHighlighted) {
        // An empty brush removes the item's own colour, and the view's normal colours apply again.
        m_dropHighlighted->setBackground(0, QBrush());
        m_dropHighlighted->setForeground(0, QBrush());
    }
    m_dropHighlighted = item;
    if (item) {
        item->setBackground(0, palette().highlight());
        item->setForeground(0, palette().highlightedText());
    }
}

void PanelTree::dragEnterEvent(QDragEnterEvent* event) {
    // A save from this tree's own side has nowhere to go here: the pointer shows
    // "no".
    if (!fromOtherSide(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PanelTree::dragMoveEvent(QDragMoveEvent* event) {
    if (!fromOtherSide(event->mimeData())) {
        event->ignore();
        return;
    }
    // Over empty space itemAt() gives null, which just clears the highlight.
    setDropHighlighted(itemAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PanelTree::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropHighlighted(nullptr);
    QAbstractItemView::dragLeaveEvent(event);
}

void PanelTree::dropEvent(QDropEvent* event) {
    if (!takeDrop(event->mimeData(), event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool PanelTree::takeDrop(const QMimeData* mime, const QPoint& at) {
    if (!fromOtherSide(mime))
        return false;
    QTreeWidgetItem* target = itemAt(at);
    // No leave event follows a drop, so the highlight is taken off here, before the signal lets a
    // receiver act on the tree.
    setDropHighlighted(nullptr);
    emit saveDropped(dropTargetOf(target));
    return true;
}

QTreeWidgetItem* PanelTree::dropTargetOf(QTreeWidgetItem* item) const {
    // A save dropped where a paste cannot go lands where it belongs: on a note line's entry, and
    // into free space for the totals line or the empty space below the items.
    switch (editTarget(item)) {
    case EditTarget::NoteLine:
        return item->parent();
    case EditTarget::Nothing:
    case EditTarget::Totals:
        return rootItem();
    default:
        // The root, saves, free entries and unreadable ones are passed on unchanged; whether a
        // paste may go there is not decided here.
        return item;
    }
}

} // namespace ombrel::ui
