#include "ui/CommandBar.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/CommandBarReader.h"
#include "ui/DialogParts.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ombrel::ui {

const std::array<BarButtonDef, kBarButtonCount> kBarButtons{{
    {str::kButtonBackup, 155, 163, 333, 334, command::kBackup, 89},
    {str::kButtonRestore, 156, 165, 347, 348, command::kRestore, 62},
    {str::kButtonDuplicate, 157, 167, 337, 338, command::kDuplicate, 122},
    {str::kButtonReformat, 158, 169, 343, 344, command::kReformat, 98},
    {str::kButtonEmail, 159, 171, 339, 340, command::kEmail, 15},
    {str::kButtonDelete, 160, 173, 335, 336, 0, 55},
    {str::kButtonRefresh, 161, 175, 345, 346, 0, 67},
    {str::kButtonExit, 162, 177, 341, 342, 0, 93},
}};

CommandBar::CommandBar(QWidget* parent) : QWidget(parent) {}

CommandBar::~CommandBar() {
    if (m_reader)
        m_reader->shutDown();
}

void CommandBar::setCompactLayout(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    requestButtonLayout();
}

void CommandBar::setDisplayDpi(int dpi) {
    m_displayDpi = dpi;
    update();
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
    if (m_reader)
        m_reader->detectReader(std::move(then));
}

void CommandBar::refreshButton() {
    if (!m_reader)
        return;
    m_reader->findReader([bar = QPointer<CommandBar>(this)](bool found) {
        if (!found || !bar)
            return;
        emit bar->refreshCardPanel();
        emit bar->reopenDatabaseFile();
        emit bar->rebuildTitleButton();
    });
}

void CommandBar::requestButtonLayout() {
    m_layoutPending = true;
    update();
}

void CommandBar::layOutButtons() {
    const auto lefts = barSlotLefts(width(), m_compact);
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        const BarButtonDef& def = kBarButtons[slot];
        Button& b = m_buttons[slot];
        b.rect = barButtonRect(lefts[slot], m_compact);
        b.normalPicture = m_compact ? def.compactNormalPicture : def.normalPicture;
        b.pressedPicture = m_compact ? def.compactPressedPicture : def.pressedPicture;
    }
}

void CommandBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(),
                       picture(m_compact ? pic::kBarBackgroundCompact : pic::kBarBackground));
    if (m_layoutPending) {
        m_layoutPending = false;
        layOutButtons();
        // A fresh layout shows every button in its normal state.
        for (Button& b : m_buttons)
            b.pressed = false;
    }
    for (const Button& b : m_buttons)
        painter.drawPixmap(b.rect.left, b.rect.top,
                           picture(b.pressed ? b.pressedPicture : b.normalPicture));

    painter.setFont(captionFont());
    painter.setPen(Qt::black);
    const int ascent = painter.fontMetrics().ascent();
    const auto lefts = barSlotLefts(width(), m_compact);
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        const QString caption = uiText(kBarButtons[slot].captionId);
        const BarRect cell =
            barCaptionRect(lefts[slot], int(caption.size()), captionHeight(), height(), m_compact);
        painter.drawText(cell.left, cell.top + ascent, caption);
    }
    m_paintedOnce = true;
}

void CommandBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_paintedOnce)
        update();
}

void CommandBar::setPressed(int slot, bool pressed) {
    if (m_buttons[slot].pressed == pressed)
        return;
    m_buttons[slot].pressed = pressed;
    const BarRect& r = m_buttons[slot].rect;
    update(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
}

void CommandBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_helpHit)
        return;
    const QPoint p = event->position().toPoint();
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        if (m_buttons[slot].rect.contains(p.x(), p.y()))
            setPressed(slot, true);
}

void CommandBar::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the bar sees every move; a point outside the bar is over another
    // window.
    const QPoint p = event->position().toPoint();
    pointerMoved(rect().contains(p) ? this : nullptr, p);
}

void CommandBar::pointerMoved(const QWidget* target, QPoint pos) {
    if (m_helpHit)
        return;
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        if (m_buttons[slot].pressed &&
            (target != this || !m_buttons[slot].rect.contains(pos.x(), pos.y())))
            setPressed(slot, false);
}

void CommandBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_helpHit) {
        m_helpHit = false;
        return;
    }
    const QPoint p = event->position().toPoint();
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        if (m_buttons[slot].pressed && m_buttons[slot].rect.contains(p.x(), p.y())) {
            setPressed(slot, false);
            runAction(slot);
        }
    }
}

int CommandBar::helpContextAt(const QWidget* target, QPoint pos) {
    if (target != this)
        return kNoHelpContext;
    int context = kNoHelpContext;
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        if (m_buttons[slot].rect.contains(pos.x(), pos.y()))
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
