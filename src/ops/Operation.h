#pragma once
// An operation on the reader (a refresh, a poll step, a backup, a transfer) as one callable, and
// what it works with: the reader, the user it talks to and the cancel request it heeds.
//
// The window runs operations on the OperationWorker, where `user` hands every call to the window's
// thread and waits for the answer; the command-line tool runs them on its one thread with its
// terminal user (runOperation). An operation does not know which: it talks to the user only
// through `user` and checks `cancel` before every frame.
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <atomic>
#include <functional>

namespace ombrel::ops {

// A request to stop, set on the user's side (a Cancel button) and read by the operation before
// every frame. A cancelled operation stops at the next frame, as if the user had answered a
// Retry/Cancel prompt with Cancel, and says nothing more about it.
class CancelToken {
public:
    void request() { m_requested.store(true, std::memory_order_relaxed); }
    bool requested() const { return m_requested.load(std::memory_order_relaxed); }
    void reset() { m_requested.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_requested{false};
};

class WholeCardLog;

struct OperationContext {
    Reader& reader;
    UserInteraction& user;
    const CancelToken& cancel;
    // Where a whole-card write (Restore, Re-format, each target of Duplicate) is recorded, with
    // the copy of the card it keeps first; none: not recorded.
    WholeCardLog* cardLog = nullptr;
};

using Operation = std::function<void(OperationContext&)>;

// Runs op at once on the calling thread, talking to user directly: the command-line tool.
inline void runOperation(Reader& reader, UserInteraction& user, const Operation& op,
                         const CancelToken& cancel) {
    OperationContext context{reader, user, cancel};
    op(context);
}
inline void runOperation(Reader& reader, UserInteraction& user, const Operation& op) {
    const CancelToken never;
    runOperation(reader, user, op, never);
}

} // namespace ombrel::ops
