// The main window's layout: the panes in their splitters, the status bar with its lock-key
// indicators, and the fixed sizes of the window and its panes for the screen.
#include "res/StringTable.h"
#include "ui/CardPanel.h"
#include "ui/CommandBar.h"
#include "ui/DialogParts.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"
#include "ui/PanelTree.h"
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <algorithm>

namespace ombrel::ui {

namespace {

// The splitter bars between the panes.
constexpr int kSplitterHandle = 4;

} // namespace

void MainWindow::createPanes() {
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setObjectName("outerSplitter");
    m_outer->setChildrenCollapsible(false);
    m_outer->setHandleWidth(kSplitterHandle);
    m_inner = new QSplitter(Qt::Horizontal);
    m_inner->setObjectName("innerSplitter");
    m_inner->setChildrenCollapsible(false);
    m_inner->setHandleWidth(kSplitterHandle);
    m_inner->addWidget(m_cardPanel);
    m_inner->addWidget(m_filePanel);
    m_commandBar = new CommandBar;
    m_commandBar->setObjectName("commandBar");
    m_commandBar->setReader(m_commandBarReader.get());
    connect(m_commandBar, &CommandBar::commandRequested, this,
            [this](int id) { runApplicationCommand(id); });
    connect(m_commandBar, &CommandBar::deleteN64Requested, this, [this] { deleteSelectedSave(); });
    connect(m_commandBar, &CommandBar::deletePlayStationRequested, this,
            [this] { deleteSelectedSave(); });
    connect(m_commandBar, &CommandBar::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    connect(m_commandBar, &CommandBar::refreshCardPanel, m_cardPanel,
            [this] { m_cardPanel->Refresh(); });
    connect(m_commandBar, &CommandBar::reopenDatabaseFile, this,
            &MainWindow::listDatabaseFileAgain);
    connect(m_commandBar, &CommandBar::rebuildTitleButton, m_cardPanel, &CardPanel::reopenPolling);
    m_outer->addWidget(m_inner);
    m_outer->addWidget(m_commandBar);
    m_outer->setStretchFactor(0, 1);
    m_outer->setStretchFactor(1, 0);
    setCentralWidget(m_outer);
    m_cardPanel->tree()->setFocus();
}

void MainWindow::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("statusBar");
    m_message = new QLabel(uiText(str::kReady));
    m_message->setObjectName("statusMessage");
    bar->addWidget(m_message, 1);
    m_progress = new QProgressBar;
    m_progress->setObjectName("progress");
    m_progress->setMaximumWidth(160);
    // The percentage stands beside the bar, where the fill cannot cover part of it.
    m_progress->setTextVisible(false);
    m_progress->hide();
    bar->addWidget(m_progress);
    m_progressPercent = new QLabel;
    m_progressPercent->setObjectName("progressPercent");
    m_progressPercent->hide();
    bar->addWidget(m_progressPercent);
    m_cardPage = new QLabel;
    m_cardPage->setObjectName("cardPage");
    m_cardPage->setToolTip(uiText(str::kCardPageCounted));
    m_cardPage->hide();
    bar->addPermanentWidget(m_cardPage);
    // The lock keys' indicators: grayed while the key is off, or while the platform does not
    // tell the keys' state.
    const std::pair<int, const char*> indicators[] = {{str::kIndicatorCaps, "indicatorCaps"},
                                                      {str::kIndicatorNum, "indicatorNum"},
                                                      {str::kIndicatorScroll, "indicatorScroll"}};
    for (std::size_t i = 0; i < m_lockIndicators.size(); ++i) {
        auto* label = new QLabel(uiText(indicators[i].first));
        label->setObjectName(indicators[i].second);
        label->setEnabled(false);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(label);
        m_lockIndicators[i] = label;
    }
    showLockKeys();
}

QSize MainWindow::screenSize() const {
    // A default QSize is -1 by -1 and therefore invalid, which means no override is set.
    if (m_screenOverride.isValid())
        return m_screenOverride;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void MainWindow::applyLayout() {
    m_layout = computeWindowLayout(screenSize());
    // The display's logical resolution, for the command bar's text.
    int displayDpi = 0;
    if (!m_layout.compact) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s)
            displayDpi = qRound(s->logicalDotsPerInchX());
    }
    m_cardPanel->setCompact(m_layout.compact);
    m_commandBar->setCompactLayout(m_layout.compact);
    m_commandBar->setDisplayDpi(displayDpi);
    m_commandBar->setFixedHeight(m_layout.commandBarHeight);
    m_commandBar->requestButtonLayout();
    // The layout's rectangle is the whole window, frame included.
    const QMargins frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    setGeometry(m_layout.window.marginsRemoved(frame));
    m_outer->setSizes({m_layout.topRowHeight, m_layout.commandBarHeight});
    m_inner->setSizes({m_layout.cardPanel.width(), m_layout.fileColumnWidth});
    restorePaneSizes();
}

void MainWindow::restorePaneSizes() {
    // The command bar keeps its height, the card panel its width; the file panel takes the rest.
    // Before the splitters have their first size the table's sizes stand in for it.
    const int commandBar = m_layout.commandBarHeight;
    // With a splitter 600 high, a command bar of 100 and a handle of 4, the top row gets 496. A
    // splitter still 30 high would give -74, and the layout's row height is used instead.
    const int topRow = m_outer->height() - commandBar - m_outer->handleWidth();
    m_outer->setSizes({std::max(topRow, m_layout.topRowHeight), commandBar});
    const int card = m_layout.cardPanel.width();
    const int fileColumn = m_inner->width() - card - m_inner->handleWidth();
    m_inner->setSizes({card, std::max(fileColumn, m_layout.fileColumnWidth)});
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    m_paintSeen = true;
    // Checked at each paint, so a window that has moved to a screen of the other class gets its
    // new layout with the next repaint.
    const bool compact = isCompactScreen(screenSize());
    if (compact != m_layout.compact || m_layoutPending) {
        // Cleared before the layout runs, so neither the queued call from eventFilter nor a
        // repaint caused by the layout repeats it.
        m_layoutPending = false;
        applyLayout();
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Until the first paint, resizes leave the panes as applyLayout set them; afterwards each one
    // gives the panes their fixed sizes again.
    if (m_paintSeen)
        restorePaneSizes();
}

} // namespace ombrel::ui
