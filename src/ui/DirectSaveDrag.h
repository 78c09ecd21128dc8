#pragma once
// The data of a save dragged off the card: besides what the panels take, it promises a file to a
// file manager that speaks the X direct-save protocol. The file manager names the file on the
// drop; the save is then read from the card and written there, with the progress of a copy,
// while the drag itself ends at once. A target that does not speak the protocol finds nothing it
// takes, and the pointer shows that the save cannot be dropped there.
#include "platform/desktop/DirectSave.h"
#include <QMimeData>
#include <QPointer>
#include <functional>
#include <memory>

namespace ombrel::ui {

class DirectSaveMimeData : public QMimeData {
    Q_OBJECT
public:
    static constexpr char kFormat[] = "XdndDirectSave0";

    // fileName: the name suggested to the file manager. dropped: called once, after the drop
    // target asked for the file, with the URI it wrote and the local path that URI names (empty
    // when it names none); it is called from receiver's event loop, so that the drag has
    // answered first, and not at all once receiver is gone.
    DirectSaveMimeData(std::shared_ptr<DirectSaveProperty> property, const QString& fileName,
                       QObject* receiver,
                       std::function<void(const QString& uri, const QString& path)> dropped);
    ~DirectSaveMimeData() override;

    // What the drag lists; hasFormat() follows it.
    QStringList formats() const override;

protected:
    // The answer to the drop target's request for kFormat: "S" when the URI it wrote names a
    // file of this computer (the save will be written there), "E" when it does not.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::shared_ptr<DirectSaveProperty> m_property;
    QString m_fileName;
    QPointer<QObject> m_receiver;
    std::function<void(const QString&, const QString&)> m_dropped;
    mutable QByteArray m_answer;
};

// The local file a drop target's URI names: a file: URI of this computer (no host, localhost or
// hostName) with an absolute path to a file; empty for anything else.
QString localPathOfTarget(const QString& uri, const QString& hostName);

} // namespace ombrel::ui
