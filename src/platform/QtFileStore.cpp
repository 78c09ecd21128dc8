#include "platform/QtFileStore.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

FileKind QtFileStore::kind(const std::filesystem::path& path) {
    const QFileInfo info(qtPath(path));
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    return info.isFile() ? FileKind::File : FileKind::Other;
}

FileBytes QtFileStore::read(const std::filesystem::path& path, std::size_t maxSize) {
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

} // namespace ombrel
