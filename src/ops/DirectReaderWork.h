#pragma once
// Reader work that runs every job at once on the calling thread, with the reader and user
// interaction it was given: for tests of single parts, where no worker thread is wanted.
#include "ops/ReaderWork.h"

namespace ombrel::ops {

class DirectReaderWork : public ReaderWork {
public:
    DirectReaderWork(Reader& reader, UserInteraction& user)
        : m_reader(reader), m_user(user), m_facts(reader) {}

    [[nodiscard]] bool start(Operation op, std::function<void()> onDone = {}) override {
        if (m_busy)
            return false;
        m_busy = true;
        m_cancel.reset();
        run(op);
        m_busy = false;
        if (onDone)
            onDone();
        return true;
    }
    [[nodiscard]] bool poll(Operation op, std::function<void()> onDone = {}) override {
        // A poll's message box runs an event loop in which the timer fires again.
        if (m_busy || m_polling)
            return false;
        m_polling = true;
        run(op);
        m_polling = false;
        if (onDone)
            onDone();
        return true;
    }
    void cancel() override { m_cancel.request(); }
    bool busy() const override { return m_busy; }
    ReaderFacts facts() const override { return m_facts; }
    void post(std::function<void()> task) override { task(); }

private:
    void run(const Operation& op) {
        OperationContext context{m_reader, m_user, m_cancel};
        op(context);
        m_facts = ReaderFacts(m_reader);
    }

    Reader& m_reader;
    UserInteraction& m_user;
    CancelToken m_cancel;
    ReaderFacts m_facts;
    bool m_busy = false;
    bool m_polling = false;
};

} // namespace ombrel::ops
