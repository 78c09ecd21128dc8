/*
 * Answers a drop target's direct-save request. The suggested name is offered through the shared
 * property once the event loop runs; the target writes its URI there, and retrieveData() turns
 * that into a local path, caches the answer and queues the callback that gets the save written.
 */
#include "ui/DirectSaveDrag.h"
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

namespace ombrel::ui {

namespace {

constexpr char kSaved[] = "S";
constexpr char kError[] = "E";

} // namespace

DirectSaveMimeData::DirectSaveMimeData(
    std::shared_ptr<DirectSaveProperty> property, const QString& fileName, QObject* receiver,
    std::function<void(const QString& uri, const QString& path)> dropped)
    : m_property(std::move(property)), m_fileName(fileName), m_receiver(receiver),
      m_dropped(std::move(dropped)) {
    // The drag's source window is known once the drag has started: the name goes there from
    // the drag's own event loop.
    QTimer::singleShot(0, this, [this] { m_property->offer(m_fileName.toStdString()); });
}

DirectSaveMimeData::~DirectSaveMimeData() {
    // The property is shared and can outlive this object, so the offer is withdrawn here.
    m_property->clear();
}

QStringList DirectSaveMimeData::formats() const {
    return QMimeData::formats() << QString::fromLatin1(kFormat);
}

QVariant DirectSaveMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != QLatin1String(kFormat))
        return QMimeData::retrieveData(mimeType, type);
    // A target may ask more than once; the save is written once.
    if (!m_answer.isEmpty())
        return m_answer;
    std::string written = m_property->target();
    // Trailing null bytes would otherwise become part of the URI and spoil the path.
    while (!written.empty() && written.back() == '\0')
        written.pop_back();
    const QString uri = QString::fromStdString(written).trimmed();
    const QString path = localPathOfTarget(uri, QSysInfo::machineHostName());
    m_answer = path.isEmpty() ? kError : kSaved;
    // The closure holds copies, so it still works if this object is deleted before the event loop
    // reaches it.
    if (m_receiver)
        QTimer::singleShot(0, m_receiver.data(),
                           [dropped = m_dropped, uri, path] { dropped(uri, path); });
    return m_answer;
}

QString localPathOfTarget(const QString& uri, const QString& hostName) {
    const QUrl url(uri);
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
        host.compare(hostName, Qt::CaseInsensitive) != 0)
        return {};
    const QString path = url.path();
    if (!path.startsWith('/') || path.endsWith('/'))
        return {};
    return path;
}

} // namespace ombrel::ui
