#pragma once
// Files dragged in from the desktop.
#include <QString>
#include <functional>

class QEvent;
class QMimeData;

namespace ombrel::ui {

// The first of the local files a drag from the desktop carries; empty for none, and for a save
// dragged from one of the panels (it carries its file only for the desktop).
QString firstDroppedFile(const QMimeData* mime);

// A drag event over a panel: a desktop file that `wanted` approves of is accepted, and handed to
// `take` when it is dropped. True when the event was such a file's and is handled.
bool takeDroppedFile(QEvent* event, const std::function<bool(const QString& path)>& wanted,
                     const std::function<void(const QString& path)>& take);

} // namespace ombrel::ui
