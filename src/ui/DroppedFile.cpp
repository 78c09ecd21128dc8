#include "ui/DroppedFile.h"
#include <QMimeData>
#include <QUrl>

namespace ombrel::ui {

QString firstDroppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace ombrel::ui
