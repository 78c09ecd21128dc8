#include "ui/CardPanel.h"
#include "ops/FileTools.h"
#include "ops/ReaderWork.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/DirectSaveDrag.h"
#include "ui/DragSaveFile.h"
#include "ui/DroppedFile.h"
#include "ui/HelpContexts.h"
#include "ui/PanelTree.h"
#include "ui/PictureButton.h"
#include "ui/SaveTransfers.h"
#include <QMenu>
#include <QResizeEvent>
#include <algorithm>
#include <memory>

namespace ombrel::ui {

namespace {

// The strip below the tree that holds the title banner.
constexpr int kStripHeight = 43;
constexpr int kStripHeightCompact = 31;

// The application's command of a context-menu item; 0 for none.
int commandOfMenuItem(int itemId) {
    // The menu has its own item ids, so they are mapped to the ids commandRequested carries. An id
    // without a mapping gives 0, which showMenu drops.
    switch (itemId) {
    case str::kCmdCardPanelCopy:
        return str::kCmdCopy;
    case str::kCmdCardPanelPaste:
        return str::kCmdPaste;
    case str::kCmdCardPanelDelete:
        return str::kCmdDelete;
    default:
        return 0;
    }
}

} // namespace

CardPanel::CardPanel(ops::ReaderWork& work, QWidget* parent)
    : QWidget(parent), m_work(work),
      m_tree(new PanelTree(PanelSide::Card, this)) {
    setObjectName("cardPanel");
    m_tree->setObjectName("cardTree");
    // Called inside the work: the listing is copied there and shown once the work is over.
    m_shared->refresh.setListingChanged([shared = m_shared.get()] {
        const std::lock_guard lock(shared->pendingMutex);
        shared->pendingListing = shared->refresh.listing();
    });
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CardPanel::tick);
    connect(m_tree, &PanelTree::activated, this, &CardPanel::activated);
    connect(m_tree, &PanelTree::deletePressed, this,
            [this] { emit deleteRequested(m_tree->listing().mode == CardMode::N64); });
    connect(m_tree, &PanelTree::itemMenuRequested, this,
            [this](QTreeWidgetItem* item, const QPoint& at) {
                // The menu asks the reader whether a card is ready, once the reader is free.
                auto status = std::make_shared<Byte>(protocol::kNoAnswer);
                const bool asked = m_work.start(
                    [status](ops::OperationContext& context) {
                        if (context.reader.readerState() != ReaderState::NotFound)
                            *status = context.reader.GetStatus();
                    },
                    [this, item, at, status, shown = m_tree->listingGeneration()] {
                        // A listing shown meanwhile took the item away.
                        if (m_tree->listingGeneration() == shown)
                            showMenu(item, at, *status == protocol::kStatusReady);
                    });
                if (!asked)
                    showMenu(item, at, false);
            });
    // A save is dragged off the card only while the card is listed and the reader is free.
    m_tree->setDragGate([this] { return cardReady(); });
    setDirectSave(desktopDirectSave());
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &PanelTree::saveDropped, this, [this](QTreeWidgetItem* target) {
        if (target)
            m_tree->setCurrentItem(target);
        emit saveDropped();
    });
    layOut();
}

CardPanel::~CardPanel() {
    m_pollTimer.stop();
}

void CardPanel::setDirectSave(std::shared_ptr<DirectSaveProperty> property) {
    if (!property) {
        m_tree->setDragData({});
        return;
    }
    // Builds the drag's data when asked for it. An item that yields no file name gets none.
    m_tree->setDragData([this, property](QTreeWidgetItem* item) -> QMimeData* {
        const QString name = dragSaveFileName(m_tree->listing(), m_tree->entryIndexOf(item));
        if (name.isEmpty())
            return nullptr;
        // The drag has selected its save; the position is taken now, as the drop may come
        // after the selection moved.
        const int position = SelectedPosition();
        return new DirectSaveMimeData(property, name, this,
                                      [this, position](const QString& uri, const QString& path) {
                                          emit saveDroppedOnDesktop(position, uri, path);
                                      });
    });
}

bool CardPanel::eventFilter(QObject* watched, QEvent* event) {
    // A single-save file or a whole card or pak from the desktop goes onto the card; other files
    // are not taken here.
    if (watched == m_tree->viewport() &&
        takeDroppedFile(
            event,
            [](const QString& path) {
                return ops::isSaveFileName(path.toStdString()) ||
                       ops::isWholeCardFileName(path.toStdString());
            },
            [this](const QString& path) { emit saveFileDropped(path); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CardPanel::start() {
    m_pasteable = false;
    // Refreshing before the timer starts spares the first listing a wait of one poll period.
    Refresh();
    m_pollTimer.start();
}

void CardPanel::Refresh(std::function<void()> listed) {
    auto result = std::make_shared<WorkResult>();
    const bool started = m_work.start(
        [shared = m_shared, result](ops::OperationContext& context) {
            shared->refresh.useFor(context);
            shared->refresh.Refresh();
            shared->noteResult(*result);
        },
        [this, result, listed] {
            takeResult(*result);
            if (listed)
                listed();
        });
    // Refused while another command runs: the refresh waits for a tick that finds the reader
    // free.
    m_refreshWaiting = !started;
    m_listedWaiting = started ? std::function<void()>{} : std::move(listed);
    rebuildTitleBanner();
}

void CardPanel::reopenPolling() {
    m_shared->openGate = true;
    rebuildTitleBanner();
}

void CardPanel::tick() {
    if (m_shared->operationBusy)
        return;
    if (m_refreshWaiting && !m_work.busy()) {
        Refresh(std::exchange(m_listedWaiting, {}));
        return;
    }
    auto result = std::make_shared<WorkResult>();
    // A poll the work drops (a command runs) is simply the next tick's.
    (void)m_work.poll(
        [shared = m_shared, result](ops::OperationContext& context) {
            ops::CardRefresh& refresh = shared->refresh;
            refresh.useFor(context);
            if (shared->openGate.exchange(false))
                refresh.openPollGate();
            refresh.setBusy(shared->operationBusy);
            refresh.setLowColourDisplay(shared->lowColour);
            result->animate = refresh.tick();
            shared->noteResult(*result);
        },
        [this, result] {
            takeResult(*result);
            // No step while an operation began meanwhile or the display has few colours.
            if (result->animate && !m_shared->operationBusy && !m_shared->lowColour)
                m_tree->animateIcons();
        });
}

void CardPanel::Shared::noteResult(WorkResult& result) {
    result.cardFormatted = refresh.CardFormatted();
    result.cardListed = refresh.CardShown() && refresh.cardListed();
    result.reformatAccepted = refresh.takeReformatAccepted();
    result.inserted = refresh.takeInsertedCard();
}

void CardPanel::takeResult(const WorkResult& result) {
    m_cardFormatted = result.cardFormatted;
    m_cardListed = result.cardListed;
    std::optional<ops::Listing> listing;
    {
        const std::lock_guard lock(m_shared->pendingMutex);
        listing.swap(m_shared->pendingListing);
    }
    if (listing)
        m_tree->showListing(*listing);
    if (m_rebuildTitle || m_work.facts().CardMode() != m_bannerMode)
        rebuildTitleBanner();
    if (result.reformatAccepted)
        emit reformatRequested();
    emit stateTaken();
    if (result.inserted && m_cardInserted)
        m_cardInserted(*result.inserted);
}

void CardPanel::setCompact(bool compact) {
    m_compact = compact;
    layOut();
}

bool CardPanel::hasRealSelection() const {
    return m_tree->hasRealSelection();
}

int CardPanel::SelectedPosition() const {
    return m_tree->selectedPosition(0);
}

// The viewport counts as the tree because it is the widget actually under the mouse inside a
// scrolling view.
int CardPanel::helpContextOf(const QWidget* widget) const {
    return widget && (widget == m_tree || widget == m_tree->viewport()) ? help::kPanels
                                                                        : help::kNone;
}

// Judges by what the last finished job left and does not query the reader, so it can answer at
// once when a drag begins.
bool CardPanel::cardReady() const {
    return !m_work.busy() && m_work.facts().readerState() != ReaderState::NotFound && m_cardListed;
}

EditFacts CardPanel::editFacts(const QTreeWidgetItem* item, bool cardReady) const {
    EditFacts facts;
    facts.target = m_tree->editTarget(item);
    facts.readerFree = !m_work.busy();
    facts.sideReady = cardReady;
    facts.pasteable = m_pasteable;
    return facts;
}

void CardPanel::showMenu(QTreeWidgetItem* item, const QPoint& globalPos, bool ready) {
    // The menu pops up and this returns at once: it is opened from the end of reader work, which
    // runs no event loop of its own. The command chosen runs once the menu is gone.
    auto* menu = new QMenu(this);
    menu->setObjectName("cardMenu");
    fillPanelMenu(*menu, menuOfferFor(item, ready), false);
    // Hiding comes before triggered() is emitted, so the menu is deleted later and not at once;
    // otherwise the choice would be lost.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    connect(menu, &QMenu::triggered, this, [this](const QAction* chosen) {
        const int command = commandOfMenuItem(chosen->data().toInt());
        if (command != 0)
            QMetaObject::invokeMethod(
                this, [this, command] { emit commandRequested(command); }, Qt::QueuedConnection);
    });
    menu->popup(globalPos);
}

// Replaces the banner button with one for the current mode and layout. Its position comes from the
// tree's height, so layOut must have sized the tree first.
void CardPanel::rebuildTitleBanner() {
    const CardMode mode = m_work.facts().CardMode();
    // Leaves the old banner in place and m_rebuildTitle as it was, so a pending rebuild is tried
    // again later.
    if (mode == CardMode::Unknown)
        return;
    m_rebuildTitle = false;
    m_bannerMode = mode;
    delete m_titleButton;
    m_titleButton = new PictureButton(this);
    m_titleButton->setObjectName("titleButton");
    m_titleButton->setIdentifier(kTitleButtonId);
    const bool n64 = mode == CardMode::N64;
    const int number = m_compact ? (n64 ? pic::kBannerN64Compact : pic::kBannerPlayStationCompact)
                                 : (n64 ? pic::kBannerN64 : pic::kBannerPlayStation);
    m_titleButton->setPicture(picture(number));
    m_titleButton->move(0, m_tree->height());
    // A child created after its parent became visible stays hidden until shown explicitly.
    m_titleButton->show();
}

// Rebuilding here lets several layout changes before one paint share a single new banner.
void CardPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_rebuildTitle)
        rebuildTitleBanner();
}

void CardPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void CardPanel::layOut() {
    const int strip = m_compact ? kStripHeightCompact : kStripHeight;
    // In the normal layout a panel 400 pixels high gives the tree 357 and puts the banner at y =
    // 357. A panel lower than the strip gives a tree of height 0, not a negative one.
    m_tree->setGeometry(0, 0, width(), std::max(0, height() - strip));
    m_rebuildTitle = true;
    update();
}

} // namespace ombrel::ui
