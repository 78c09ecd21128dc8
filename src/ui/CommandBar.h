#pragma once
// The command bar: the strip at the bottom of the main window with its background picture and
// eight picture buttons (Backup, Restore, Duplicate, Re-Format, E-mail, Delete, Refresh, Exit),
// each captioned below. A button acts only when pressed and released inside it; a press dragged
// off the button is abandoned. The buttons take the keyboard focus with Tab and act on Space.
// While a command has the reader, the buttons that need it are disabled, as their menu items
// are. The bar also runs the first reader search and the Refresh button's search, and switches
// the reader off when it is destroyed.
//
// The bar does not run the commands itself: it emits signals that the window connects.
#include "res/StringTable.h"
#include "ui/BarLayout.h"
#include <QFont>
#include <QWidget>
#include <array>
#include <functional>

namespace ombrel::ui {

class BarButton;
class CommandBarReader;

// One button slot: caption string, pictures (normal layout, compact layout), the application
// command it requests (0 for the buttons with their own action) and its help context.
struct BarButtonDef {
    int captionId;
    int normalPicture, pressedPicture;
    int compactNormalPicture, compactPressedPicture;
    int commandId;
    int helpContext;
};

// The slots, left to right.
extern const std::array<BarButtonDef, kBarButtonCount> kBarButtons;
inline constexpr int kEmailSlot = 4, kDeleteSlot = 5, kRefreshSlot = 6, kExitSlot = 7;
// Help lookup result for a point that hits no button.
inline constexpr int kNoHelpContext = 255;

class CommandBar : public QWidget {
    Q_OBJECT
public:
    explicit CommandBar(QWidget* parent = nullptr);
    ~CommandBar() override;

    // The reader the bar searches, refreshes and switches off; owned by the caller and kept
    // alive longer than the bar.
    void setReader(CommandBarReader* reader) { m_reader = reader; }
    void setCompactLayout(bool compact);
    // The display's logical resolution for the caption font; 0 when not read.
    void setDisplayDpi(int dpi);

    // The first reader search (once the window is up); then runs once it is over.
    void detectReader(std::function<void()> then = {});
    // The Refresh button and menu command: search again for a missing reader, then have the
    // panels re-read.
    void refreshButton();
    // The window asks for the buttons to be placed again at the next paint (after it was resized).
    void requestButtonLayout();
    // A command took the reader or gave it back: the buttons that need the reader (all but
    // E-mail and Exit) are disabled meanwhile.
    void setReaderBusy(bool busy);
    // Whether the Delete rule holds for the selection; the Delete button is disabled otherwise.
    void setDeleteAllowed(bool allowed);
    // Help pick mode: the help context of the button under pos on `target` (the bar or one of its
    // buttons, pos in target's coordinates), or kNoHelpContext. A hit makes the next button
    // release on the bar do nothing but end the lookup.
    int helpContextAt(const QWidget* target, QPoint pos);

    // For tests and the window: the buttons, their current picture rectangles and whether a slot
    // is pressed.
    BarButton* button(int slot) const { return m_buttons[slot]; }
    BarRect buttonRect(int slot) const;
    bool isPressed(int slot) const;
    int captionHeight() const;
    // The captions' font: the default fixed-pitch face, its line no higher than captionHeight().
    QFont captionFont() const;

    QSize sizeHint() const override;

signals:
    // An application command (Backup, Restore, Duplicate, Re-Format, E-mail).
    void commandRequested(int commandId);
    // The Delete button: the selected save is deleted, in the N64 or the PlayStation form.
    void deleteN64Requested();
    void deletePlayStationRequested();
    // The Exit button: the window is asked to close (connect it queued, so that the close runs
    // after the click has been handled).
    void closeRequested();
    // The Refresh button, in this order: the card panel re-reads the card, the file panel lists
    // the database file again, the card panel rebuilds its title button.
    void refreshCardPanel();
    void reopenDatabaseFile();
    void rebuildTitleButton();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutButtons();
    void placeCaptions();
    BarRect captionCell(int slot, int slotLeft) const;
    void runAction(int slot);

    std::array<BarButton*, kBarButtonCount> m_buttons{};
    CommandBarReader* m_reader = nullptr;
    bool m_compact = false;
    bool m_readerBusy = false;
    bool m_deleteAllowed = true;
    int m_displayDpi = 0;
    bool m_layoutPending = true;
    bool m_helpHit = false;
    bool m_paintedOnce = false;
};

} // namespace ombrel::ui
