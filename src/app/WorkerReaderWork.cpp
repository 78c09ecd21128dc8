/*
 * Wraps each job as an operation for the worker and copies the reader's state into m_facts
 * afterwards, so the window reads that copy.
 */
#include "app/WorkerReaderWork.h"

namespace ombrel {

// The callback captures this, so this object must outlive the worker's last call to it.
WorkerReaderWork::WorkerReaderWork(ops::OperationWorker& worker) : m_worker(worker) {
    // Called on the worker after each command, before its onDone is posted.
    m_worker.setBracket([this](bool busy) {
        if (!busy)
            m_facts.takeFrom(m_worker.reader());
    });
}

ops::Operation WorkerReaderWork::operationOf(Job job) {
    return [this, job = std::move(job)](ops::OperationContext& context) {
        job(context.reader, context.user);
        // Start and poll both pass through here, so a poll refreshes the facts too; a job that
        // throws skips this copy.
        m_facts.takeFrom(context.reader);
    };
}

bool WorkerReaderWork::start(Job job, std::function<void()> onDone) {
    return m_worker.start(operationOf(std::move(job)), std::move(onDone));
}

bool WorkerReaderWork::poll(Job job, std::function<void()> onDone) {
    return m_worker.poll(operationOf(std::move(job)), std::move(onDone));
}

} // namespace ombrel
