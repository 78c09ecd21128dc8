#include "dbfile/DatabaseFile.h"
#include "dbfile/DbLayout.h"
#include <algorithm>

namespace ombrel::db {

DatabaseFile::DatabaseFile(std::filesystem::path path, std::size_t layoutSize)
    : m_path(std::move(path)), m_layoutSize(layoutSize) {}

DatabaseFile::DatabaseFile(std::filesystem::path path, CardMode mode)
    : DatabaseFile(std::move(path), mode == CardMode::N64 ? n64file::kFileSize : gme::kFileSize) {}

std::optional<FileError> DatabaseFile::load(FileStore& store) {
    if (std::optional<FileError> error = store.readInto(m_path, kMaxStoredFileSize, m_bytes))
        return error;
    m_storedSize = m_bytes.size();
    if (m_bytes.size() < m_layoutSize)
        m_bytes.resize(m_layoutSize, 0);
    return std::nullopt;
}

std::optional<FileError> DatabaseFile::commit(FileStore& store, const ChangeNote& note) const {
    if (!hasLayoutSize())
        return FileError{FileProblem::WrongSize, m_path};
    return store.commitChange(m_path, ConstBytes(m_bytes).first(m_layoutSize), note);
}

} // namespace ombrel::db
