#pragma once
// One running program per user: the first start listens on a local socket named for the user;
// a later start connects, hands over its file argument (possibly empty) and ends. The running
// program is told through activationRequested.
#include <QObject>
#include <QString>

class QLocalServer;

namespace ombrel::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name of this user's program.
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance runs and took the file argument: this start is to end.
    bool handOver(const QString& file, int timeoutMs = 2000);
    // Starts listening (the first instance). False when the name cannot be taken.
    bool listen();

signals:
    // A later start asked the running program to come to the front, with its file argument.
    void activationRequested(const QString& file);

private:
    void readRequest();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace ombrel::app
