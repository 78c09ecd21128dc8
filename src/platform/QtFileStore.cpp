#include "platform/QtFileStore.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel {
namespace {

QString qtPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

// Why a file that exists (or not) could not be opened for reading.
FileProblem readProblem(const QFileInfo& info) {
    if (!info.exists())
        return FileProblem::NotFound;
    if (info.isDir())
        return FileProblem::IsFolder;
    if (!info.isReadable())
        return FileProblem::NoPermission;
    return FileProblem::ReadFailed;
}

// Why the temporary file beside the target could not be started.
FileProblem createProblem(const QFileInfo& target) {
    if (target.isDir())
        return FileProblem::IsFolder;
    if (target.exists() && !target.isWritable())
        return FileProblem::NoPermission;
    const QFileInfo folder(target.absolutePath());
    if (folder.isDir() && !folder.isWritable())
        return FileProblem::NoPermission;
    return FileProblem::CannotCreate;
}

// A name that is there but is no regular file nor folder (a FIFO, a device, a socket), following
// symbolic links: opening one could wait for ever or read without end.
bool isSpecialFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

class FlockLock : public FileLock {
public:
    explicit FlockLock(int fd) : m_fd(fd) {}
    ~FlockLock() override { ::close(m_fd); } // closing the descriptor drops the lock
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int m_fd;
};

constexpr std::uint32_t kLockPollMs = 20;

} // namespace

std::unique_ptr<FileLock> QtFileStore::lockForChange(const std::filesystem::path& path,
                                                     std::uint32_t waitMs) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    if (error)
        absolute = std::filesystem::absolute(path, error);
    const QByteArray name =
        QCryptographicHash::hash(QByteArray::fromStdString(absolute.string()),
                                 QCryptographicHash::Sha1)
            .toHex();
    // The user's runtime folder, or a folder of the user's own in /tmp where there is none.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const QString folder =
        runtime && *runtime && QFileInfo(QFile::decodeName(runtime)).isDir()
            ? QFile::decodeName(runtime) + "/ombrel-locks"
            : QStringLiteral("/tmp/ombrel-locks-%1").arg(::getuid());
    // Only a folder of the user's own, that nobody else may write in, holds the locks.
    const QByteArray folderPath = QFile::encodeName(folder);
    ::mkdir(folderPath.constData(), 0700);
    struct stat st {};
    if (::lstat(folderPath.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return nullptr;
    const QByteArray lockPath = folderPath + "/" + name;
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    for (std::uint32_t waited = 0;; waited += kLockPollMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::make_unique<FlockLock>(fd);
        if (waited >= waitMs)
            break;
        QThread::msleep(kLockPollMs);
    }
    ::close(fd);
    return nullptr;
}

FileKind QtFileStore::kind(const std::filesystem::path& path) {
    const QFileInfo info(qtPath(path));
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    return info.isFile() ? FileKind::File : FileKind::Other;
}

std::optional<FileError> QtFileStore::makeFolder(const std::filesystem::path& path) {
    if (QDir().mkpath(qtPath(path)) && QFileInfo(qtPath(path)).isDir())
        return std::nullopt;
    return FileError{FileProblem::CannotCreate, path};
}

FileBytes QtFileStore::read(const std::filesystem::path& path, std::size_t maxSize) {
    if (isSpecialFile(path))
        return {{}, FileError{FileProblem::NotRegular, path}};
    const QFileInfo info(qtPath(path));
    QFile file(info.filePath());
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return {{}, FileError{readProblem(info), path}};
    if (file.size() > qint64(maxSize))
        return {{}, FileError{FileProblem::TooLarge, path}};
    // One byte more than allowed shows a file that grew since its size was asked.
    FileBytes result;
    result.bytes.resize(maxSize + 1);
    const qint64 got = file.read(reinterpret_cast<char*>(result.bytes.data()), qint64(maxSize + 1));
    if (got < 0)
        return {{}, FileError{FileProblem::ReadFailed, path}};
    if (std::size_t(got) > maxSize)
        return {{}, FileError{FileProblem::TooLarge, path}};
    result.bytes.resize(std::size_t(got));
    return result;
}

std::optional<FileError> QtFileStore::commit(const std::filesystem::path& path, ConstBytes bytes) {
    if (isSpecialFile(path))
        return FileError{FileProblem::NotRegular, path};
    std::error_code error;
    if (std::filesystem::is_symlink(path, error) && !std::filesystem::exists(path, error))
        return FileError{FileProblem::DanglingLink, path};
    const QFileInfo target(qtPath(path));
    QSaveFile file(target.filePath());
    if (target.isDir() || !file.open(QIODevice::WriteOnly))
        return FileError{createProblem(target), path};
    const qint64 size = qint64(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return FileError{FileProblem::WriteFailed, path};
    }
    // The last buffered bytes are written by commit(); a write error there is a failed write.
    if (!file.commit()) {
        return FileError{file.error() == QFileDevice::WriteError ? FileProblem::WriteFailed
                                                                 : FileProblem::CommitFailed,
                         path};
    }
    return std::nullopt;
}

std::optional<FileError> QtFileStore::makeFolders(const std::filesystem::path& path) {
    if (path.empty() || QDir().mkpath(qtPath(path)))
        return std::nullopt;
    return FileError{FileProblem::CannotCreate, path};
}

} // namespace ombrel
