#pragma once
// The one thread that talks to the reader while the window runs. It owns the serial line, the
// clock and the Reader, and runs one operation at a time:
//
// - start(): a command (refresh, backup, restore, a transfer, the first reader search). The
//   worker reports busy from the call until the command ended, so that the window disables every
//   command that needs the reader; a second start() meanwhile is refused, never queued.
// - poll(): the 250 ms status poll. Run only when the worker is idle, dropped otherwise, so the
//   poll is paused for as long as a command runs. A poll never reports busy.
//
// Inside an operation, context.user is a forwarding user interaction: each call is handed to the
// window's user interaction on the window's thread (UiDispatcher::runOnUi) and the worker waits
// for its answer. The window keeps its own event loop running meanwhile.
// onDone callbacks and the busy listener run on the window's thread too, posted
// (UiDispatcher::post): the worker never waits for them, so a context menu or a message box that
// onDone opens does not hold the reader, and the poll goes on meanwhile.
//
// An operation that throws (out of memory, a fault inside) ends there, as if it had returned: the
// worker takes back the busy cursor and progress bar it left on, tells the user in a message box,
// and goes on with the next job. A poll step that keeps throwing is told about once.
//
// Threads: every member is called on the window's thread, but post(), which operations call on
// the worker. The Reader is used by operations on
// the worker; the window reads what the last job left through facts(), which the worker takes
// after every job, before its onDone.
#include "ops/Operation.h"
#include "ops/ReaderWork.h"
#include "platform/Clock.h"
#include "platform/SerialLine.h"
#include "platform/UiDispatcher.h"
#include "platform/UserInteraction.h"
#include "reader/PortProbe.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ombrel::ops {

class OperationWorker : public ReaderWork {
public:
    // uiUser is the window's own user interaction, called on the window's thread only. seed feeds
    // the reader's handshake challenges.
    OperationWorker(std::unique_ptr<SerialLine> line, std::unique_ptr<Clock> clock,
                    std::uint32_t seed, UiDispatcher& ui, UserInteraction& uiUser);
    // Cancels the running operation, stops the dispatcher (a question still open is answered
    // with its negative button), waits for the operation to end, then switches a found reader
    // off and closes its port on the worker.
    ~OperationWorker() override;
    // The same, ahead of destruction: afterwards nothing runs any more, start() and poll() are
    // refused, and what the operations used may go.
    void stop();
    OperationWorker(const OperationWorker&) = delete;
    OperationWorker& operator=(const OperationWorker&) = delete;

    // Starts a command. False (and nothing runs) while another command is running. A poll step
    // that is running or waiting to run is finished first. onDone runs on the window's thread
    // once the command has ended; the worker may have taken the next job by then.
    [[nodiscard]] bool start(Operation op, std::function<void()> onDone = {}) override;
    // Runs one poll step when the worker is idle; false when it was dropped.
    [[nodiscard]] bool poll(Operation op, std::function<void()> onDone = {}) override;
    // Asks the running command to stop at its next frame. Harmless when none runs.
    void cancel() override;
    // True from start() until the command has ended.
    bool busy() const override;
    // The reader's state as the last job left it.
    ReaderFacts facts() const override;
    // Through the dispatcher's post.
    void post(std::function<void()> task) override;

    // Told on the window's thread when busy() changes: true inside start(), and after the
    // command ended, just before its onDone, busy() as it is then (false unless a command was
    // started meanwhile).
    void setBusyListener(std::function<void(bool busy)> listener);
    // Called on the worker with true before each command and with false after it.
    void setBracket(std::function<void(bool busy)> bracket);

    // The ports the reader is looked for on (and, when given, the probe that tells why a
    // port did not answer), taken by the worker before the next job: the reader and its link are
    // reached only on the worker.
    void setPorts(std::vector<std::string> ports, PortProbe* probe = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ombrel::ops
