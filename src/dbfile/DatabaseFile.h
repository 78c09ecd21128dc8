#pragma once
// A database file read whole for one operation. Its parts are parsed from the bytes in memory,
// every change is made on those bytes, and a change reaches the disk only through commit(), all
// of it or nothing. Nothing stays open between operations.
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>
#include <vector>

namespace ombrel::db {

class DatabaseFile {
public:
    // A file of the layout whose size is layoutSize (gme::kFileSize or n64file::kFileSize).
    DatabaseFile(std::filesystem::path path, std::size_t layoutSize);
    // The database file of the card mode: a .GME file or a .N64 file.
    DatabaseFile(std::filesystem::path path, CardMode mode);

    // Reads the file whole. Nothing when it was read; the bytes then cover at least the layout,
    // zeros standing past the end of a short file. Before the first load there are no bytes; a
    // failed load leaves them as they were.
    std::optional<FileError> load(FileStore& store);

    // Writes the bytes back as the file's whole contents. Only a file whose stored length is
    // the layout's is changed; any other gives WrongSize and stays as it was.
    // The note says what the change is, for a store that keeps the history of changes.
    std::optional<FileError> commit(FileStore& store, const ChangeNote& note = {}) const;

    const std::filesystem::path& path() const { return m_path; }
    // The file's length on disk when it was read.
    std::size_t storedSize() const { return m_storedSize; }
    bool hasLayoutSize() const { return m_storedSize == m_layoutSize; }
    ConstBytes bytes() const { return m_bytes; }
    Bytes bytes() { return m_bytes; }

private:
    std::filesystem::path m_path;
    std::size_t m_layoutSize;
    std::size_t m_storedSize = 0;
    std::vector<Byte> m_bytes;
};

} // namespace ombrel::db
