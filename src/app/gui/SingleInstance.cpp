#include "app/gui/SingleInstance.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::app {

namespace {

// The request is the file name and a line feed (a file name may not hold one); the running
// program answers with the acknowledgement line once it took the request.
constexpr char kEnd = '\n';
constexpr char kAcknowledgement[] = "ok\n";
// A request without a line end after this many bytes is not one of ours.
constexpr qint64 kMaxRequest = 64 * 1024;
// How long a start waits between asks of a program that holds the lock but does not listen yet.
constexpr int kRetryMs = 20;

// A text of the string table about a file and the system's reason for an error number.
QString systemError(int id, const QString& file, int error) {
    return QString::fromStdString(str::format(
        id, {file.toStdString(), QString::fromLocal8Bit(std::strerror(error)).toStdString()}));
}

int remaining(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

QString SingleInstance::defaultPath() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return {};
    // Only a folder of this user that nobody else may enter keeps the name from being taken
    // first by another user, who would then receive the files a second start hands over.
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return dir + QStringLiteral("/ombrel");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_path(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so that a start that takes the lock finds no live socket.
    if (m_server)
        m_server->close();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Outcome SingleInstance::start(const QString& file, int timeoutMs) {
    if (m_path.isEmpty()) {
        m_error = QString::fromUtf8(str::text(str::kProgramNoRuntimeFolder));
        return Outcome::Running;
    }
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (takeLock()) {
            listen();
            return Outcome::Running;
        }
        if (!m_error.isEmpty())
            return Outcome::Running;
        switch (handOver(file, remaining(deadline))) {
        case HandOver::Taken:
            return Outcome::HandedOver;
        case HandOver::NoAcknowledgement:
            return Outcome::NoAnswer;
        case HandOver::NobodyListens:
            // The lock's holder is starting and does not listen yet, or has just ended.
            if (deadline.hasExpired())
                return Outcome::NoAnswer;
            QThread::msleep(std::min(kRetryMs, remaining(deadline)));
            break;
        }
    }
}

bool SingleInstance::takeLock() {
    const QByteArray lockPath = QFile::encodeName(m_path + QStringLiteral(".lock"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = systemError(str::kProgramCannotOpen, QFile::decodeName(lockPath), errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            m_error = systemError(str::kProgramCannotLock, QFile::decodeName(lockPath), error);
        return false;
    }
    // Kept open (and not inherited by programs this one starts) while the program runs.
    m_lockFd = fd;
    return true;
}

SingleInstance::HandOver SingleInstance::handOver(const QString& file, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(remaining(deadline)))
        return HandOver::NobodyListens;
    const QByteArray request = file.toUtf8() + kEnd;
    if (socket.write(request) != request.size())
        return HandOver::NoAcknowledgement;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining(deadline)))
            return HandOver::NoAcknowledgement;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(remaining(deadline)))
            return HandOver::NoAcknowledgement;
    return socket.readLine() == kAcknowledgement ? HandOver::Taken : HandOver::NoAcknowledgement;
}

bool SingleInstance::listen() {
    // Holding the lock, any socket left at the path is one of a program that ended without
    // removing it: no live program listens there.
    QLocalServer::removeServer(m_path);
    // The folder is the user's own; socket options would make Qt bind elsewhere and rename the
    // socket into place, which replaces whatever is there.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::NoOptions);
    if (!m_server->listen(m_path)) {
        m_error = QString::fromStdString(
            str::format(str::kProgramCannotListen,
                        {m_path.toStdString(), m_server->errorString().toStdString()}));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    return true;
}

void SingleInstance::readRequest() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->abort();
                return;
            }
            const QString file = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write(kAcknowledgement);
            socket->disconnectFromServer();
            emit activationRequested(file);
        });
    }
}

} // namespace ombrel::app
