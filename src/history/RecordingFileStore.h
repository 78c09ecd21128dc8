#pragma once
// The file store through which every change to a database file passes: before a file that
// exists is replaced, a record `begun` is written to the history with the file's whole content,
// then the file is committed, then the record is finished `done` with what it now holds. When the
// record cannot be written the file is not touched (NoHistory), unless the user chose to go on
// without history.
//
// Files that do not exist yet are created without a record (they overwrite nothing), and so are
// files that are not database files (exported saves, converted images).
#include "history/HistoryStore.h"
#include "platform/FileStore.h"
#include <atomic>
#include <functional>
#include <string>

namespace ombrel::history {

class RecordingFileStore : public FileStore {
public:
    RecordingFileStore(FileStore& real, HistoryStore& history, bool goOnWithoutHistory)
        : m_real(real), m_history(history), m_goOnWithoutHistory(goOnWithoutHistory) {}

    FileKind kind(const std::filesystem::path& path) override { return m_real.kind(path); }
    [[nodiscard]] std::unique_ptr<FileLock> lockForChange(const std::filesystem::path& path,
                                                          std::uint32_t waitMs) override {
        return m_real.lockForChange(path, waitMs);
    }
    FileBytes read(const std::filesystem::path& path, std::size_t maxSize) override {
        return m_real.read(path, maxSize);
    }
    [[nodiscard]] std::optional<FileError> readInto(const std::filesystem::path& path,
                                                    std::size_t maxSize,
                                                    std::vector<Byte>& bytes) override {
        return m_real.readInto(path, maxSize, bytes);
    }
    [[nodiscard]] std::optional<FileError> makeFolder(const std::filesystem::path& path) override {
        return m_real.makeFolder(path);
    }
    // A database file that exists is recorded as an import (a converted image written over it).
    [[nodiscard]] std::optional<FileError> commit(const std::filesystem::path& path,
                                                  ConstBytes bytes) override;
    // A file that is no database file (.GME, .N64) is committed without a record.
    [[nodiscard]] std::optional<FileError> commitChange(const std::filesystem::path& path,
                                                        ConstBytes bytes,
                                                        const ChangeNote& note) override;

    [[nodiscard]] std::optional<FileError> makeFolders(const std::filesystem::path& path) override {
        return m_real.makeFolders(path);
    }

    // Where the user is told what the history could not take of a change that was made (its
    // record not finished) or not made (its record not removed): set before the store is used.
    // Called on the thread of the commit; the window shows it on its own thread, the
    // command-line tool on standard error.
    void setNotices(std::function<void(const std::string&)> tell) { m_tell = std::move(tell); }

    FileStore& real() { return m_real; }
    // The user's setting changed; a change under way goes on as it began.
    void setGoOnWithoutHistory(bool goOn) { m_goOnWithoutHistory = goOn; }
    HistoryStore& history() { return m_history; }

private:
    void tell(const std::optional<std::string>& notice);

    FileStore& m_real;
    HistoryStore& m_history;
    std::atomic<bool> m_goOnWithoutHistory;
    std::function<void(const std::string&)> m_tell;
};

// .GME or .N64, in any case.
bool isDatabaseFileName(const std::filesystem::path& path);

} // namespace ombrel::history
