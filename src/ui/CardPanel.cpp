#include "ui/CardPanel.h"
#include "app/ReaderWork.h"
#include "res/StringTable.h"
#include "ui/HelpContexts.h"
#include "ui/PanelTree.h"
#include <QLabel>
#include <QResizeEvent>

namespace ombrel::ui {

namespace {

// The strip below the tree that holds the title banner, and the banner's size.
constexpr int kStripHeight = 43;
constexpr int kStripHeightCompact = 31;
constexpr QSize kBanner{344, 43};
constexpr QSize kBannerCompact{244, 31};

} // namespace

CardPanel::CardPanel(ReaderWork& work, Reader& reader, UserInteraction& user, QWidget* parent)
    : QWidget(parent), m_work(work), m_refresh(reader, user), m_tree(new PanelTree(this)),
      m_titleBanner(new QLabel(this)) {
    setObjectName("cardPanel");
    m_tree->setObjectName("cardTree");
    m_titleBanner->setObjectName("titleBanner");
    m_titleBanner->setAlignment(Qt::AlignCenter);
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &CardPanel::tick);
    connect(m_tree, &PanelTree::activated, this, &CardPanel::activated);
    m_refresh.setListingChanged([this] { showListing(); });
    layOut();
}

CardPanel::~CardPanel() {
    m_pollTimer.stop();
}

void CardPanel::start() {
    m_pasteable = false;
    Refresh(1, 1);
    m_pollTimer.start();
}

void CardPanel::Refresh(int showWait, int readCard) {
    m_work.start([this, showWait, readCard](Reader&, UserInteraction&) {
        m_refresh.Refresh(showWait, readCard);
    });
    rebuildTitleBanner();
}

void CardPanel::reopenPolling() {
    m_refresh.openPollGate();
    rebuildTitleBanner();
}

void CardPanel::setBusy(bool busy) {
    m_refresh.setBusy(busy);
}

void CardPanel::setCompact(bool compact) {
    m_compact = compact;
    layOut();
    rebuildTitleBanner();
}

void CardPanel::setLowColourDisplay(bool low) {
    m_refresh.setLowColourDisplay(low);
}

bool CardPanel::hasRealSelection() const {
    return m_tree->hasRealSelection();
}

int CardPanel::helpContextOf(const QWidget* widget) const {
    return widget && (widget == m_tree || widget == m_tree->viewport()) ? help::kPanels
                                                                        : help::kNone;
}

void CardPanel::tick() {
    m_work.poll([this](Reader&, UserInteraction&) {
        // The icon animation step the tick asks for belongs to the icons, which this tree does
        // not draw yet.
        m_refresh.tick();
    });
}

void CardPanel::showListing() {
    m_tree->showListing(m_refresh.listing());
}

void CardPanel::rebuildTitleBanner() {
    const CardMode mode = m_work.reader().CardMode();
    if (mode == CardMode::Unknown)
        return;
    m_titleBanner->setText(mode == CardMode::N64 ? QStringLiteral("N64")
                                                 : QStringLiteral("PLAYSTATION"));
}

void CardPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void CardPanel::layOut() {
    const int strip = m_compact ? kStripHeightCompact : kStripHeight;
    m_tree->setGeometry(0, 0, width(), std::max(0, height() - strip));
    const QSize banner = m_compact ? kBannerCompact : kBanner;
    m_titleBanner->setGeometry(QRect(QPoint(0, m_tree->height()), banner));
}

} // namespace ombrel::ui
