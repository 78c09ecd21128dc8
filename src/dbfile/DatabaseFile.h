#pragma once
// A database file read whole for one operation. Its parts are parsed from the bytes in memory,
// every change is made on those bytes, and a change reaches the disk only through commit(), all
// of it or nothing. Nothing stays open between operations.
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace ombrel::db {

class DatabaseFile {
public:
    // A file of the layout whose size is layoutSize (gme::kFileSize or n64file::kFileSize).
    DatabaseFile(std::filesystem::path path, std::size_t layoutSize);
    // The database file of the card mode: a .GME file or a .N64 file.
    DatabaseFile(std::filesystem::path path, CardMode mode);

    enum class Access { Read, Change };
    // Reads the file whole. Nothing when it was read; the bytes then cover at least the layout,
    // zeros standing past the end of a short file. Before the first load there are no bytes; a
    // failed load leaves them as they were. For a Change, the file's advisory lock is taken
    // first and held as long as this object (or a copy of it) lives, so that another program
    // that changes the file waits for this change to be committed.
    [[nodiscard]] std::optional<FileError> load(FileStore& store, Access access = Access::Read);

    // Writes the bytes back as the file's whole contents. Only a file whose stored length is
    // the layout's is changed; any other gives WrongSize and stays as it was. A file that no
    // longer holds what load() read (another program changed it) gives ChangedSince and stays
    // as it is. The note says what the change is, for a store that keeps the history of changes.
    [[nodiscard]] std::optional<FileError> commit(FileStore& store,
                                                  const ChangeNote& note = {}) const;

    // The longest wait for another program's lock on the file.
    static constexpr std::uint32_t kLockWaitMs = 15000;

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
    std::vector<Byte> m_loaded; // the file as load() read it
    std::shared_ptr<FileLock> m_lock;
};

} // namespace ombrel::db
