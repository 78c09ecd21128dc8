/*
 * Lets a test make a change against a working history while chosen steps of its bookkeeping fail.
 * fail() adds a call to a set, and the methods that can fail look there before they forward; the
 * latest look also decides what problem() reports. Adding and reading always go through, so a test
 * can still see the state in which a failed step left the record.
 */
#pragma once
// A history store that fails on demand: every call goes to the store it wraps, except the calls
// told to fail, which change nothing there and give kProblem as the reason, as a full disk or a
// history locked by another program would.
#include "history/HistoryStore.h"
#include <set>

namespace ombrel::test {

class FailingHistoryStore : public history::HistoryStore {
public:
    enum class Call { Finish, SetState, SetTitle, Discard, Prune };
    static constexpr const char* kProblem = "database or disk is full";

    // Keeps only a reference, so the wrapped store must outlive this one.
    explicit FailingHistoryStore(history::HistoryStore& real) : m_real(real) {}

    // Calls add up and none is taken back; a test that needs a working history again uses the
    // wrapped store.
    void fail(Call call) { m_failing.insert(call); }

    [[nodiscard]] std::optional<std::int64_t>
    add(const history::HistoryRecord& record, std::span<const history::Kept> kept = {}) override {
        return m_real.add(record, kept);
    }
    [[nodiscard]] bool finish(std::int64_t id, history::RecordState state, const std::string& after,
                              int stoppedFrame, std::span<const history::Kept> kept = {}) override {
        // The check must come first: the other way round the real store would finish the record
        // and the caller would still be told that it failed.
        return !failing(Call::Finish) && m_real.finish(id, state, after, stoppedFrame, kept);
    }
    [[nodiscard]] bool setState(std::int64_t id, history::RecordState state) override {
        return !failing(Call::SetState) && m_real.setState(id, state);
    }
    [[nodiscard]] bool setTitle(std::int64_t id, const std::string& title) override {
        return !failing(Call::SetTitle) && m_real.setTitle(id, title);
    }
    [[nodiscard]] bool discard(std::int64_t id) override {
        return !failing(Call::Discard) && m_real.discard(id);
    }
    std::vector<history::HistoryRecord> list(int limit = 0) override { return m_real.list(limit); }
    std::optional<history::HistoryRecord> find(std::int64_t id) override { return m_real.find(id); }
    std::vector<history::HistoryRecord> interrupted() override { return m_real.interrupted(); }
    std::optional<std::vector<Byte>> kept(std::int64_t id, std::string_view role) override {
        return m_real.kept(id, role);
    }
    [[nodiscard]] std::optional<int> prune(std::int64_t maxBytes) override {
        // An empty optional marks the failure, which a caller can tell from a count of 0.
        if (failing(Call::Prune))
            return std::nullopt;
        return m_real.prune(maxBytes);
    }
    std::int64_t keptSize() override { return m_real.keptSize(); }
    std::int64_t sizeCap() const override { return m_real.sizeCap(); }
    std::string problem() const override { return m_failed ? kProblem : m_real.problem(); }

private:
    bool failing(Call call) {
        // Overwritten by every check, so a failed finish followed by a setTitle that may pass
        // leaves problem() answering for the real store again. Calls without a check, such as list
        // and find, leave the last answer standing.
        m_failed = m_failing.count(call) != 0;
        return m_failed;
    }

    history::HistoryStore& m_real;
    std::set<Call> m_failing;
    bool m_failed = false;
};

} // namespace ombrel::test
