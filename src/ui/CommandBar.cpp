/*
 * Turns clicks on a row of child buttons into signals for the window or calls on the reader, and
 * decides where each button's picture and caption go. The slot number ties it together: it indexes
 * the button table, the child widgets and the computed left edges. Pictures move only when a paint
 * finds a layout pending, while captions also move at once on a resize or a change of resolution.
 * Two flags, reader busy and delete allowed, decide which buttons are enabled, and a third makes
 * the buttons ignore the click that ends a help lookup.
 */
#include "ui/CommandBar.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/BarButton.h"
#include "ui/CommandBarReader.h"
#include "ui/DialogParts.h"
#include "ui/HelpContexts.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ombrel::ui {

// Row order is slot order, so a moved row must move together with the slot constants in the
// header. A command id of 0 sends runAction() to its per-slot branches.
const std::array<BarButtonDef, kBarButtonCount> kBarButtons{{
    {str::kButtonBackup, 155, 163, 333, 334, str::kCmdBackup, help::kBackup},
    {str::kButtonRestore, 156, 165, 347, 348, str::kCmdRestore, help::kRestore},
    {str::kButtonDuplicate, 157, 167, 337, 338, str::kCmdDuplicate, help::kDuplicate},
    {str::kButtonReformat, 158, 169, 343, 344, str::kCmdReformat, help::kReformat},
    {str::kButtonEmail, 159, 171, 339, 340, str::kCmdEmail, help::kEmail},
    {str::kButtonDelete, 160, 173, 335, 336, 0, help::kDelete},
    {str::kButtonRefresh, 161, 175, 345, 346, 0, help::kRefresh},
    {str::kButtonExit, 162, 177, 341, 342, 0, help::kExit},
}};

namespace {

// The slots whose actions need the reader.
constexpr bool needsReader(int slot) {
    return slot != kEmailSlot && slot != kExitSlot;
}

} // namespace

CommandBar::CommandBar(QWidget* parent) : QWidget(parent) {
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        auto* button = new BarButton(uiText(kBarButtons[slot].captionId), this);
        button->setObjectName(QStringLiteral("barButton%1").arg(slot));
        // The filter lets the bar see a button's mouse events before the button does, which
        // eventFilter() needs to swallow a click.
        button->installEventFilter(this);
        connect(button, &BarButton::clicked, this, [this, slot] { runAction(slot); });
        m_buttons[slot] = button;
    }
    setFont(captionFont());
}

CommandBar::~CommandBar() {
    if (m_reader)
        m_reader->shutDown();
}

void CommandBar::setCompactLayout(bool compact) {
    if (compact == m_compact)
        return;
    // The new mode must be stored before captionFont() runs, because the caption height depends on
    // it.
    m_compact = compact;
    setFont(captionFont());
    requestButtonLayout();
}

void CommandBar::setDisplayDpi(int dpi) {
    m_displayDpi = dpi;
    setFont(captionFont());
    placeCaptions();
}

// Delete has two conditions, and both setters combine the two stored flags, so they can be called
// in either order: with deletion disallowed, the end of a command leaves Delete disabled.
void CommandBar::setReaderBusy(bool busy) {
    m_readerBusy = busy;
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        if (needsReader(slot))
            m_buttons[slot]->setEnabled(!busy && (slot != kDeleteSlot || m_deleteAllowed));
}

void CommandBar::setDeleteAllowed(bool allowed) {
    m_deleteAllowed = allowed;
    m_buttons[kDeleteSlot]->setEnabled(!m_readerBusy && allowed);
}

BarRect CommandBar::buttonRect(int slot) const {
    return m_buttons[slot]->pictureRect();
}

bool CommandBar::isPressed(int slot) const {
    return m_buttons[slot]->isDown();
}

int CommandBar::captionHeight() const {
    return barCaptionHeight(m_displayDpi, m_compact);
}

QFont CommandBar::captionFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // The caption height is that of the whole line, as of a character cell: the font gets the
    // largest pixel size whose line fits in it.
    const int height = captionHeight();
    // A font's line is usually taller than its pixel size, so the search starts at the height and
    // goes down: for a height of 16, if size 16 gives a line of 19, it tries 15, 14 and so on
    // until the line is 16 or less. A height of 0 skips the loop and keeps the system font's size.
    for (int size = height; size > 0; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= height)
            break;
    }
    return font;
}

QSize CommandBar::sizeHint() const {
    return pictureSize(m_compact ? pic::kBarBackgroundCompact : pic::kBarBackground);
}

void CommandBar::detectReader(std::function<void()> then) {
    // Without a reader, then is dropped and does not run.
    if (m_reader)
        m_reader->detectReader(std::move(then));
}

void CommandBar::refreshButton() {
    if (!m_reader)
        return;
    // The search may finish after the bar is gone, so the callback holds a guarded pointer and
    // checks it before emitting. When the reader is not in the NotFound state, ReaderForCommandBar
    // calls back at once, and the signals go out before this function returns.
    m_reader->findReader([bar = QPointer<CommandBar>(this)](bool found) {
        if (!found || !bar)
            return;
        emit bar->refreshCardPanel();
        emit bar->reopenDatabaseFile();
        emit bar->rebuildTitleButton();
    });
}

void CommandBar::requestButtonLayout() {
    // Requests made before the next paint collapse into one layout.
    m_layoutPending = true;
    update();
}

BarRect CommandBar::captionCell(int slot, int slotLeft) const {
    // The caption's length is passed in characters, not pixels: a four-letter caption passes 4.
    return barCaptionRect(slotLeft, int(m_buttons[slot]->text().size()), captionHeight(), height(),
                          m_compact);
}

void CommandBar::layOutButtons() {
    const auto lefts = barSlotLefts(width(), m_compact);
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        const BarButtonDef& def = kBarButtons[slot];
        BarButton* b = m_buttons[slot];
        // A fresh layout shows every button in its normal state.
        b->setDown(false);
        b->setPictures(m_compact ? def.compactNormalPicture : def.normalPicture,
                       m_compact ? def.compactPressedPicture : def.pressedPicture);
        b->place(barButtonRect(lefts[slot], m_compact), captionCell(slot, lefts[slot]));
    }
}

void CommandBar::placeCaptions() {
    // The captions follow the bar's width at once; the pictures wait for a layout request.
    const auto lefts = barSlotLefts(width(), m_compact);
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        m_buttons[slot]->placeCaption(captionCell(slot, lefts[slot]));
}

void CommandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(),
                       picture(m_compact ? pic::kBarBackgroundCompact : pic::kBarBackground));
    if (m_layoutPending) {
        // Cleared before the layout runs, so a request made during it would survive to the next
        // paint.
        m_layoutPending = false;
        layOutButtons();
    }
    m_paintedOnce = true;
}

void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCaptions();
    // The background is stretched to the bar's size and has to be redrawn; before the first paint
    // nothing is on screen yet.
    if (m_paintedOnce)
        update();
}

// Returning true keeps the event from the button. Double clicks count as presses because Qt sends
// one in place of the second press. Releases of other mouse buttons pass through and leave the
// lookup active.
bool CommandBar::eventFilter(QObject* watched, QEvent* event) {
    // After a help lookup hit a button, a press on a button does nothing and the release only
    // ends the lookup.
    if (m_helpHit &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    if (m_helpHit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_helpHit = false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A left release on the bar itself, outside the buttons, ends the lookup too.
void CommandBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_helpHit = false;
}

// A point on a direct child is first mapped to the bar's coordinates, in which the picture
// rectangles are compared. A miss leaves an earlier hit's flag as it was.
int CommandBar::helpContextAt(const QWidget* target, QPoint pos) {
    if (target && target != this && target->parentWidget() == this) {
        pos = target->mapToParent(pos);
        target = this;
    }
    if (target != this)
        return kNoHelpContext;
    int context = kNoHelpContext;
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        if (buttonRect(slot).contains(pos.x(), pos.y()))
            context = kBarButtons[slot].helpContext;
    if (context != kNoHelpContext)
        m_helpHit = true;
    return context;
}

void CommandBar::runAction(int slot) {
    const BarButtonDef& def = kBarButtons[slot];
    if (def.commandId != 0) {
        emit commandRequested(def.commandId);
    } else if (slot == kDeleteSlot) {
        // The card mode is read at the moment of the click; without a reader the PlayStation form
        // is requested.
        if (m_reader && m_reader->n64Mode())
            emit deleteN64Requested();
        else
            emit deletePlayStationRequested();
    } else if (slot == kRefreshSlot) {
        refreshButton();
    } else if (slot == kExitSlot) {
        emit closeRequested();
    }
}

} // namespace ombrel::ui
