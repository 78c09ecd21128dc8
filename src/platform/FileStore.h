#pragma once
// Whole files on disk: read a file into memory, ask what a path names, and replace a file's
// contents as one step. Database files are small, so every operation reads its file whole,
// changes the bytes in memory and commits them; a failed commit leaves the old file as it was.
// QtFileStore is the implementation on disk; tests also use a store that fails on purpose.
#include "platform/Bytes.h"
#include "platform/ChangeNote.h"
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ombrel {

// The largest file read whole: a .GME database file (header, notes and a 128 KB card image).
inline constexpr std::size_t kMaxStoredFileSize = 134976;

// Why a file could not be read or written.
enum class FileProblem {
    NotFound,     // no file of that name
    IsFolder,     // the name is a folder
    NoPermission, // the file, or its folder, may not be read or written
    TooLarge,     // longer than the reader's limit: not read at all
    ReadFailed,   // opened, but reading stopped with an error
    CannotCreate, // the new contents could not be started beside the file
    WriteFailed,  // writing the new contents did not complete
    CommitFailed, // the new contents could not take the old file's place
    WrongSize,    // a database file whose length is not its layout's: it is not changed
    NoHistory,    // the history of changes could not take the change's record: not changed
    NotRegular,   // a FIFO, a device or a socket: never opened
    ChangedSince, // another program changed the file since it was read: not changed
    DanglingLink, // a symbolic link to nothing: no file is created where it points
};

// A failure, with the file it concerns.
struct FileError {
    FileProblem problem;
    std::filesystem::path path;
    // More on why, where the store knows it (what kept the history from taking the record).
    std::string detail{};
    bool operator==(const FileError&) const = default;
};

// What a path names.
enum class FileKind { Missing, File, Folder, Other };

// A whole file read into memory, or why it was not.
struct FileBytes {
    std::vector<Byte> bytes;
    std::optional<FileError> error;
    bool ok() const { return !error.has_value(); }
};

// An advisory lock on a file that is going to be changed, held while the object lives.
class FileLock {
public:
    virtual ~FileLock() = default;
};

class FileStore {
public:
    virtual ~FileStore() = default;

    // Takes the advisory lock that the programs of this system take on a file before they read
    // it to change it, waiting at most waitMs while another program holds it. Null when there
    // is none to take (a store in memory) or it stayed held; the change then relies on the
    // check before its commit that the file still holds what was read.
    [[nodiscard]] virtual std::unique_ptr<FileLock> lockForChange(const std::filesystem::path& path,
                                                                  std::uint32_t waitMs) {
        (void)path;
        (void)waitMs;
        return nullptr;
    }

    virtual FileKind kind(const std::filesystem::path& path) = 0;

    // The whole file. A file longer than maxSize (kMaxStoredFileSize for a database file) is not
    // read and gives TooLarge.
    virtual FileBytes read(const std::filesystem::path& path, std::size_t maxSize) = 0;

    // The same into bytes, which keep their storage where the store can reuse it (a store in
    // memory can; a file read anew for every operation gains nothing). bytes are unchanged on
    // failure.
    [[nodiscard]] virtual std::optional<FileError>
    readInto(const std::filesystem::path& path, std::size_t maxSize, std::vector<Byte>& bytes) {
        FileBytes read = this->read(path, maxSize);
        if (read.ok())
            bytes = std::move(read.bytes);
        return read.error;
    }

    // Makes the folder, with the folders above it that are missing. Nothing when it is there
    // afterwards (made now, or there before); CannotCreate, naming it, when it could not be made.
    [[nodiscard]] virtual std::optional<FileError>
    makeFolder(const std::filesystem::path& path) = 0;

    // Makes bytes the file's whole contents, creating the file when there is none: the bytes are
    // written to a temporary file in the same folder, flushed to disk and renamed over the file.
    // Nothing when that worked. On failure the old file (or its absence) is as it was, no
    // temporary file is left behind, and the error names the file.
    [[nodiscard]] virtual std::optional<FileError> commit(const std::filesystem::path& path,
                                                          ConstBytes bytes) = 0;

    // The same for a change to a database file, which a store that keeps the history of changes
    // records (with what the file held) before the file is replaced. A store that keeps no
    // history just commits.
    [[nodiscard]] virtual std::optional<FileError>
    commitChange(const std::filesystem::path& path, ConstBytes bytes, const ChangeNote& note) {
        (void)note;
        return commit(path, bytes);
    }

    // Makes the folder, and the folders above it that are missing. Nothing when it is there
    // afterwards (an empty path names the current folder); the error names the folder otherwise.
    [[nodiscard]] virtual std::optional<FileError>
    makeFolders(const std::filesystem::path& path) = 0;
};

} // namespace ombrel
