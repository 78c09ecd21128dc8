#pragma once
// The left pane: the inserted card as a tree, kept in step with the reader by the card refresh
// and its 250 ms poll, with the card mode's title banner in a strip below the tree.
//
// The refresh and the poll run as reader work, perhaps on another thread: only that work touches
// the refresh, and what it leaves (the listing, whether the card is ready) is taken over once the
// work is over, back on the window's thread. The same tick steps the PlayStation icons.
#include "ops/CardRefresh.h"
#include "ops/Listing.h"
#include "platform/desktop/DirectSave.h"
#include "ui/PanelMenu.h"
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace ombrel::ops {
class ReaderWork;
}

class QTreeWidgetItem;

namespace ombrel::ui {

class PanelTree;
class PictureButton;

class CardPanel : public QWidget {
    Q_OBJECT
public:
    // Period of the status poll.
    static constexpr int kPollMs = 250;
    // Identifier of the title banner.
    static constexpr int kTitleButtonId = 2001;

    explicit CardPanel(ops::ReaderWork& work, QWidget* parent = nullptr);
    ~CardPanel() override;

    // Reads the card and starts the poll.
    void start();
    // Reads the card again; listed (when given) runs once the new listing is shown, after what
    // the reading reported.
    void Refresh(std::function<void()> listed = {});
    // Polling starts again after a declined question, and the title banner is built anew.
    void reopenPolling();
    // An operation starts or ends using the reader: polling and the icons pause meanwhile.
    void setBusy(bool busy) { m_shared->operationBusy = busy; }
    void setCompact(bool compact);
    void setLowColourDisplay(bool low) { m_shared->lowColour = low; }

    bool hasRealSelection() const;
    // The 1-based position of the selected entry; 0 for the root item or nothing.
    int SelectedPosition() const;
    // 41 for the tree, 255 for anything else.
    int helpContextOf(const QWidget* widget) const;
    void setPasteMark(bool pasteable) { m_pasteable = pasteable; }
    bool hasPasteMark() const { return m_pasteable; }
    bool CardFormatted() const { return m_cardFormatted; }
    // The reader is there with a listed card and free for a drag to start.
    bool cardReady() const;

    // What the edit rules see of an item, given whether a card is ready in the reader (the
    // Undelete facts are the window's).
    EditFacts editFacts(const QTreeWidgetItem* item, bool cardReady) const;
    // What the context menu offers for an item.
    EditOffer menuOfferFor(QTreeWidgetItem* item, bool cardReady) const {
        return editOffer(editFacts(item, cardReady));
    }

    PanelTree* tree() const { return m_tree; }
    // How a save dragged off the card is promised to a file manager; none: a drag off the card
    // goes only to the file panel. The desktop's own is set at the start.
    void setDirectSave(std::shared_ptr<DirectSaveProperty> property);
    PictureButton* titleButton() const { return m_titleButton; }
    // Told once per card that comes in (and for the card in the reader at the start), once a
    // refresh listed it.
    void setCardInserted(std::function<void(const ops::CardRefresh::InsertedCard&)> inserted) {
        m_cardInserted = std::move(inserted);
    }

signals:
    // The user put the selection into this panel.
    void activated();
    // The Delete key: the N64 form or the PlayStation form of the delete (the window applies
    // the Delete rule).
    void deleteRequested(bool n64Form);
    // A context-menu item: the application's Copy, Paste or Delete command.
    void commandRequested(int commandId);
    // A save dragged from the file panel was dropped here (the drop target is selected).
    void saveDropped();
    // A .mcs or .note file from the desktop was dropped here.
    void saveFileDropped(const QString& path);
    // The save at card position `position` was dragged onto a file manager's folder, which named
    // uri for it: the local file path names, empty when uri names none.
    void saveDroppedOnDesktop(int position, const QString& uri, const QString& path);
    // The user accepted formatting the card: the window runs the Re-format command.
    void reformatRequested();
    // A refresh or poll ended and what it left was taken over (the listing, the card's state).
    void stateTaken();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a piece of reader work left for the window's thread.
    struct WorkResult {
        bool animate = false;
        bool cardFormatted = true;
        bool cardListed = false;
        bool reformatAccepted = false;
        std::optional<ops::CardRefresh::InsertedCard> inserted;
    };
    // Run once the work is over.
    void takeResult(const WorkResult& result);
    void tick();
    void showMenu(QTreeWidgetItem* item, const QPoint& globalPos, bool cardReady);
    void rebuildTitleBanner();
    void layOut();

    ops::ReaderWork& m_work;
    PanelTree* m_tree;
    PictureButton* m_titleButton = nullptr;
    QTimer m_pollTimer;

    // What the panel's reader work uses: the jobs hold this, never the panel itself.
    struct Shared {
        ops::CardRefresh refresh; // touched only inside reader work
        // A listing the refresh finished, waiting to be shown.
        std::mutex pendingMutex;
        std::optional<ops::Listing> pendingListing;
        // Set on the window's thread, read by the work.
        std::atomic<bool> operationBusy{false};
        std::atomic<bool> lowColour{false};
        std::atomic<bool> openGate{false};
        // Run inside the work, after the refresh or poll.
        void noteResult(WorkResult& result);
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();

    bool m_refreshWaiting = false;
    std::function<void()> m_listedWaiting; // for the refresh that waits
    std::function<void(const ops::CardRefresh::InsertedCard&)> m_cardInserted;
    bool m_cardFormatted = true;
    bool m_cardListed = false;
    bool m_compact = false;
    bool m_pasteable = false;
    bool m_rebuildTitle = true;
    CardMode m_bannerMode = CardMode::Unknown;
};

} // namespace ombrel::ui
