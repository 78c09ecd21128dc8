#pragma once
// A database file opened for one operation: read and write at fixed offsets, then closed.
// Reads past the end of a short file yield zeros, never stale bytes. Writing is refused when
// the file's size is not the layout's, and every write is checked.
#include "platform/Bytes.h"
#include <cstdio>
#include <filesystem>
#include <string>

namespace ombrel {

class DatabaseFile {
public:
    enum class Mode { Read, ReadWrite };
    enum class Error { None, CannotOpen, WrongSize, ReadFailed, WriteFailed };

    DatabaseFile() = default;
    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    // Opens an existing file. For ReadWrite, expectedSize (when not 0) must equal the file's
    // size, else the file is not opened and error() is WrongSize.
    bool open(const std::filesystem::path& path, Mode mode, std::size_t expectedSize = 0);
    // Creates (or truncates) a file for writing from scratch.
    bool create(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    std::size_t size() const { return m_size; }
    Error error() const { return m_error; }

    // Fills out from offset; the part beyond the end of the file is zeroed. False when the file
    // is not open or a read fails (out is then all zeros from the failing point).
    bool read(std::size_t offset, Bytes out);
    // Writes data at offset; false when the write did not complete.
    bool write(std::size_t offset, ConstBytes data);
    // Flushes and reports whether everything written reached the file.
    bool flush();

private:
    std::FILE* m_file = nullptr;
    std::size_t m_size = 0;
    Error m_error = Error::None;
};

} // namespace ombrel
