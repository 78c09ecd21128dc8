/*
 * Picks the desktop file out of a drag and runs the accept-then-take sequence for it.
 */
#include "ui/DroppedFile.h"
#include "ui/PanelTree.h"
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace ombrel::ui {

QString firstDroppedFile(const QMimeData* mime) {
    // A save from a panel may carry a file URL too, so its own format is checked before the URLs.
    if (!mime || !mime->hasUrls() || mime->hasFormat(PanelTree::kSaveMimeType))
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

bool takeDroppedFile(QEvent* event, const std::function<bool(const QString& path)>& wanted,
                     const std::function<void(const QString& path)>& take) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Drag enter and move events are drop events too.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = firstDroppedFile(drop->mimeData());
    // Returning false leaves the event untouched, so the caller can pass it on to normal handling.
    if (path.isEmpty() || !wanted(path))
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        take(path);
    return true;
}

} // namespace ombrel::ui
