#pragma once
// Files dragged in from the desktop.
#include <QString>

class QMimeData;

namespace ombrel::ui {

// The first of the local files a drag carries, or an empty string.
QString firstDroppedFile(const QMimeData* mime);

} // namespace ombrel::ui
