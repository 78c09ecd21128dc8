#pragma once
// The history in an SQLite file. Several programs may use one file at once: it runs in WAL mode
// and waits up to busyTimeoutMs for another writer before a call fails. One connection per
// object, its calls serialised, so the window's threads may share it; each thread is told why
// its own calls failed.
#include "history/HistoryStore.h"
#include "platform/SettingsStore.h"
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace ombrel::history {

class SqliteHistoryStore : public HistoryStore {
public:
    // Opens (or creates) the file and its tables. A store that could not be opened fails every
    // call, with problem() saying why.
    explicit SqliteHistoryStore(const std::filesystem::path& file, int busyTimeoutMs = 5000);
    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // After every record finishRecord() finishes, the oldest records go until the kept data
    // fits maxBytes (0: no cap).
    void setSizeCap(std::int64_t maxBytes) { m_sizeCap = maxBytes; }
    std::int64_t sizeCap() const override { return m_sizeCap; }

    [[nodiscard]] std::optional<std::int64_t> add(const HistoryRecord& record,
                                                  std::span<const Kept> kept = {}) override;
    [[nodiscard]] bool finish(std::int64_t id, RecordState state, const std::string& after,
                              int stoppedFrame, std::span<const Kept> kept = {}) override;
    [[nodiscard]] bool setState(std::int64_t id, RecordState state) override;
    [[nodiscard]] bool discard(std::int64_t id) override;
    [[nodiscard]] bool setTitle(std::int64_t id, const std::string& title) override;
    std::vector<HistoryRecord> list(int limit = 0) override;
    std::optional<HistoryRecord> find(std::int64_t id) override;
    std::vector<HistoryRecord> interrupted() override;
    std::optional<std::vector<Byte>> kept(std::int64_t id, std::string_view role) override;
    [[nodiscard]] std::optional<int> prune(std::int64_t maxBytes) override;
    std::int64_t keptSize() override;
    std::string problem() const override;

private:
    class Statement;
    bool exec(const char* sql);
    bool fail(const std::string& what);
    // Rolls the open transaction back, keeping the reason of the failure that ended it.
    void rollBack();
    // The reason of the calling thread's last failure (m_mutex held).
    std::string& reasonHere();
    bool keep(std::int64_t id, std::span<const Kept> kept);
    std::vector<HistoryRecord> select(const std::string& where, int limit, std::int64_t id);

    sqlite3* m_db = nullptr;
    mutable std::mutex m_mutex;
    // Why the store could not be opened (set only while it is made), and why each thread's last
    // failed call failed: a failure on another thread never stands for the caller's own.
    std::string m_openProblem;
    std::map<std::thread::id, std::string> m_problems;
    std::atomic<std::int64_t> m_sizeCap{0};
};

// The size cap the settings give (HistorySizeCap, in MB), in bytes.
std::int64_t sizeCapOf(const SettingsStore& settings);

// history.sqlite in the data folder.
std::filesystem::path historyFile(const std::filesystem::path& dataFolder);

} // namespace ombrel::history
