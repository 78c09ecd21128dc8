#pragma once
// One running program per user. The running program holds a lock file and listens on a local
// socket beside it, both in the user's private runtime folder; a later start sends its file
// argument (possibly empty) there, waits for the running program's acknowledgement and ends. The
// running program is told through activationRequested.
#include <QObject>
#include <QString>

class QLocalServer;

namespace ombrel::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // What a start found out.
    enum class Outcome {
        Running,    // this start is the running program (see error() when it could not listen)
        HandedOver, // the running program acknowledged the file argument: this start is to end
        NoAnswer,   // another program holds the lock but took nothing in time
    };

    // The socket path of this user's program in the user's private runtime folder; empty when
    // there is no such folder that only this user can enter.
    static QString defaultPath();

    // socketPath: an absolute path; its lock file is socketPath + ".lock".
    explicit SingleInstance(QString socketPath = defaultPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running program, or hands the file argument to the one that runs. A program
    // that is starting at the same moment holds the lock before it listens: its socket is left
    // alone and asked again until timeoutMs have passed.
    Outcome start(const QString& file, int timeoutMs = 2000);
    // Why this start runs without taking later starts' requests; empty when it takes them.
    QString error() const { return m_error; }

signals:
    // A later start asked the running program to come to the front, with its file argument.
    void activationRequested(const QString& file);

private:
    enum class HandOver { Taken, NobodyListens, NoAcknowledgement };
    HandOver handOver(const QString& file, int timeoutMs);
    bool takeLock();
    bool listen();
    void readRequest();

    QString m_path;
    QString m_error;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
};

} // namespace ombrel::app
