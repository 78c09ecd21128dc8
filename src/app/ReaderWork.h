#pragma once
// How the window gets its reader work done: the first reader search, the 250 ms poll, the card
// refresh and the commands that talk to the reader. A job gets the reader and the user
// interaction it must talk through. Commands are refused while another command runs, polls are
// dropped; onDone runs on the window's thread once the job has ended.
//
// DirectReaderWork runs every job at once on the calling thread.
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <functional>

namespace ombrel {

class ReaderWork {
public:
    using Job = std::function<void(Reader&, UserInteraction&)>;

    virtual ~ReaderWork() = default;
    // A command. False (nothing runs) while another command runs.
    virtual bool start(Job job, std::function<void()> onDone = {}) = 0;
    // One poll step; false when it was dropped because a command runs.
    virtual bool poll(Job job, std::function<void()> onDone = {}) = 0;
    // True while a command runs: the window disables what needs the reader.
    virtual bool busy() const = 0;
    // The reader's state, for the window to read while no command runs.
    virtual const Reader& reader() const = 0;
};

class DirectReaderWork : public ReaderWork {
public:
    DirectReaderWork(Reader& reader, UserInteraction& user) : m_reader(reader), m_user(user) {}

    bool start(Job job, std::function<void()> onDone = {}) override {
        if (m_busy)
            return false;
        m_busy = true;
        job(m_reader, m_user);
        m_busy = false;
        if (onDone)
            onDone();
        return true;
    }
    bool poll(Job job, std::function<void()> onDone = {}) override {
        // A poll's message box runs an event loop in which the timer fires again.
        if (m_busy || m_polling)
            return false;
        m_polling = true;
        job(m_reader, m_user);
        m_polling = false;
        if (onDone)
            onDone();
        return true;
    }
    bool busy() const override { return m_busy; }
    const Reader& reader() const override { return m_reader; }

private:
    Reader& m_reader;
    UserInteraction& m_user;
    bool m_busy = false;
    bool m_polling = false;
};

} // namespace ombrel
