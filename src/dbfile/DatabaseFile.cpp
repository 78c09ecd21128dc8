#include "dbfile/DatabaseFile.h"
#include "dbfile/DbLayout.h"
#include <algorithm>

namespace ombrel::db {

DatabaseFile::DatabaseFile(std::filesystem::path path, std::size_t layoutSize)
    : m_path(std::move(path)), m_layoutSize(layoutSize) {}

DatabaseFile::DatabaseFile(std::filesystem::path path, CardMode mode)
    : DatabaseFile(std::move(path), mode == CardMode::N64 ? n64file::kFileSize : gme::kFileSize) {}

std::optional<FileError> DatabaseFile::load(FileStore& store, Access access) {
    if (access == Access::Change && !m_lock)
        m_lock = store.lockForChange(m_path, kLockWaitMs);
    if (std::optional<FileError> error = store.readInto(m_path, kMaxStoredFileSize, m_bytes))
        return error;
    m_storedSize = m_bytes.size();
    m_loaded = m_bytes;
    if (m_bytes.size() < m_layoutSize)
        m_bytes.resize(m_layoutSize, 0);
    return std::nullopt;
}

std::optional<FileError> DatabaseFile::commit(FileStore& store, const ChangeNote& note) const {
    if (!hasLayoutSize())
        return FileError{FileProblem::WrongSize, m_path};
    // Under the lock nobody else changes the file; without it (another program kept it too long,
    // or the store has none) this is what keeps a change made meanwhile from being lost.
    const FileBytes now = store.read(m_path, kMaxStoredFileSize);
    if (!now.ok() || now.bytes != m_loaded)
        return FileError{FileProblem::ChangedSince, m_path};
    return store.commitChange(m_path, ConstBytes(m_bytes).first(m_layoutSize), note);
}

} // namespace ombrel::db
