#include "ui/FilePanel.h"
#include "ops/FileListing.h"
#include "ui/HelpContexts.h"
#include "ui/PanelTree.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace ombrel::ui {

namespace {

// The first of the local files a drag carries, or an empty string.
QString firstDroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

FilePanel::FilePanel(const SettingsStore& settings, FileStore& files, UserInteraction& user,
                     QWidget* parent)
    : QWidget(parent), m_settings(settings), m_files(files), m_user(user),
      m_tree(new PanelTree(this)) {
    setObjectName("filePanel");
    m_tree->setObjectName("fileTree");
    setAcceptDrops(true);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &PanelTree::activated, this, &FilePanel::activated);
}

void FilePanel::showDatabaseFile(CardMode mode) {
    m_tree->showListing(ops::ListDatabaseFile(m_settings, m_files, mode, m_user));
}

bool FilePanel::hasRealSelection() const {
    return m_tree->hasRealSelection();
}

int FilePanel::helpContextOf(const QWidget* widget) const {
    return widget && (widget == m_tree || widget == m_tree->viewport()) ? help::kPanels
                                                                        : help::kNone;
}

void FilePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void FilePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_tree->setGeometry(rect());
}

void FilePanel::dragEnterEvent(QDragEnterEvent* event) {
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FilePanel::dropEvent(QDropEvent* event) {
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    emit fileDropped(path);
}

bool FilePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport()) {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_painted) {
                m_painted = true;
                emit firstPainted();
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!firstDroppedFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop:
            if (!firstDroppedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
                dropEvent(static_cast<QDropEvent*>(event));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ombrel::ui
