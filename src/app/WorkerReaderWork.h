#pragma once
// The window's reader work on the operation worker: every job runs on the worker's thread, with
// the worker's reader and its forwarding user interaction, and onDone comes back on the window's
// thread. The reader's state is taken at the end of every job and of every command the worker
// runs for others (the whole-card dialogs), so the window can read it at any time.
#include "app/ReaderWork.h"
#include "ops/OperationWorker.h"

namespace ombrel {

class WorkerReaderWork : public ReaderWork {
public:
    // Takes the worker's bracket for itself.
    explicit WorkerReaderWork(ops::OperationWorker& worker);

    bool start(Job job, std::function<void()> onDone = {}) override;
    bool poll(Job job, std::function<void()> onDone = {}) override;
    bool busy() const override { return m_worker.busy(); }
    Reader& jobReader() override { return m_worker.reader(); }
    UserInteraction& jobUser() override { return m_worker.user(); }

    ops::OperationWorker& worker() { return m_worker; }

private:
    ops::Operation operationOf(Job job);

    ops::OperationWorker& m_worker;
};

} // namespace ombrel
