#pragma once
// Where the history of changes is kept: the records and the data they kept, each piece of data
// stored once however many records keep it. SqliteHistoryStore keeps it in history.sqlite in the
// program's data folder, shared by the window and the command-line tool.
//
// Every call that writes says whether it worked; a change whose record could not be written
// must not be made (unless the user chose to go on without history), and problem() says why
// (on the thread that made the call).
#include "history/HistoryRecord.h"
#include "platform/Bytes.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrel::history {

// A piece of data a record keeps: the role it plays for the record and its bytes.
struct Kept {
    std::string role;
    ConstBytes bytes;
};

// The default cap on the kept data, 512 MB.
inline constexpr std::int64_t kDefaultSizeCap = 512LL * 1024 * 1024;

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Adds the record with its kept data, in one step: the new record's id, or nothing (and
    // nothing added). The time is taken now unless the record has one.
    [[nodiscard]] virtual std::optional<std::int64_t> add(const HistoryRecord& record,
                                                          std::span<const Kept> kept = {}) = 0;

    // Finishes a record: its state, what it left (a fingerprint or hash), where it stopped, and
    // more kept data. False when it could not be written.
    [[nodiscard]] virtual bool finish(std::int64_t id, RecordState state, const std::string& after,
                                      int stoppedFrame, std::span<const Kept> kept = {}) = 0;

    [[nodiscard]] virtual bool setState(std::int64_t id, RecordState state) = 0;

    [[nodiscard]] virtual bool setTitle(std::int64_t id, const std::string& title) = 0;

    // Removes a record of a change that was not made after all (its commit failed).
    [[nodiscard]] virtual bool discard(std::int64_t id) = 0;

    // Every record, newest first; at most limit of them when limit is above 0.
    virtual std::vector<HistoryRecord> list(int limit = 0) = 0;
    virtual std::optional<HistoryRecord> find(std::int64_t id) = 0;
    // The changes left begun or stopped (not undo or redo steps), newest first.
    virtual std::vector<HistoryRecord> interrupted() = 0;

    // The data a record keeps in a role, or nothing when it keeps none there.
    virtual std::optional<std::vector<Byte>> kept(std::int64_t id, std::string_view role) = 0;

    // Removes the oldest records, never the newest one, until the kept data takes no more than
    // maxBytes. The number of records removed, or nothing when the store could not be changed.
    [[nodiscard]] virtual std::optional<int> prune(std::int64_t maxBytes) = 0;

    // The bytes all kept data takes.
    virtual std::int64_t keptSize() = 0;

    // The cap finishRecord() prunes the kept data to after every record it finishes (0: none).
    virtual std::int64_t sizeCap() const { return 0; }

    // Why the last call that failed on the calling thread did so: threads sharing a store are
    // each told of their own calls.
    virtual std::string problem() const = 0;
};

} // namespace ombrel::history
