#pragma once
// The left pane: the inserted card as a tree, kept in step with the reader by the card refresh
// and its 250 ms poll, with the card mode's title banner in a strip below the tree.
//
// The refresh builds its listing value; the tree shows it once the listing changed.
#include "ops/CardRefresh.h"
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;

namespace ombrel {
class ReaderWork;
}

namespace ombrel::ui {

class PanelTree;

class CardPanel : public QWidget {
    Q_OBJECT
public:
    // Period of the status poll.
    static constexpr int kPollMs = 250;

    CardPanel(ReaderWork& work, Reader& reader, UserInteraction& user, QWidget* parent = nullptr);
    ~CardPanel() override;

    // Creates the listing, reads the card and starts the poll.
    void start();
    void Refresh(int showWait, int readCard);
    // Polling starts again after a declined question, and the title banner is built anew.
    void reopenPolling();
    // An operation starts or ends using the reader.
    void setBusy(bool busy);
    void setCompact(bool compact);
    void setLowColourDisplay(bool low);

    bool hasRealSelection() const;
    // 41 for the tree, 255 for anything else.
    int helpContextOf(const QWidget* widget) const;
    void setPasteMark(bool pasteable) { m_pasteable = pasteable; }
    bool hasPasteMark() const { return m_pasteable; }
    int CardFormatted() const { return m_refresh.CardFormatted(); }

    PanelTree* tree() const { return m_tree; }

signals:
    // The user put the selection into this panel.
    void activated();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the refresh's listing once it changed.
    void showListing();
    void tick();
    void rebuildTitleBanner();
    void layOut();

    ReaderWork& m_work;
    ops::CardRefresh m_refresh;
    PanelTree* m_tree;
    QLabel* m_titleBanner;
    QTimer m_pollTimer;
    bool m_compact = false;
    bool m_pasteable = false;
};

} // namespace ombrel::ui
