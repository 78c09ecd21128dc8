#pragma once
// How the window gets its reader work done: the first reader search, the 250 ms poll, the card
// refresh and the commands that talk to the reader. A job gets the reader and the user
// interaction it must talk through. Commands are refused while another command runs, polls are
// dropped; onDone runs on the window's thread once the job has ended.
//
// The window never reads the reader itself: reader() gives what the last job left behind (the
// reader's state, card mode, firmware and last status), which is safe to read at any time.
//
// DirectReaderWork runs every job at once on the calling thread (tests of single parts).
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <atomic>
#include <functional>

namespace ombrel {

// The reader's state as the last job left it. Written on the thread that ran the job, read on
// the window's.
class ReaderFacts {
public:
    ReaderState readerState() const { return m_state.load(); }
    ombrel::CardMode CardMode() const { return m_mode.load(); }
    Byte FirmwareVersion() const { return m_firmware.load(); }
    // The answer code of the reader's last status query (0xFF when none was answered).
    Byte lastStatus() const { return m_status.load(); }

    void takeFrom(const Reader& reader) {
        m_state = reader.readerState();
        m_mode = reader.CardMode();
        m_firmware = reader.FirmwareVersion();
        m_status = reader.lastStatus();
    }

private:
    std::atomic<ReaderState> m_state{ReaderState::NotSearched};
    std::atomic<ombrel::CardMode> m_mode{ombrel::CardMode::Unknown};
    std::atomic<Byte> m_firmware{0};
    std::atomic<Byte> m_status{0xFF};
};

class ReaderWork {
public:
    using Job = std::function<void(Reader&, UserInteraction&)>;

    virtual ~ReaderWork() = default;
    // A command. False (nothing runs) while another command runs.
    virtual bool start(Job job, std::function<void()> onDone = {}) = 0;
    // One poll step; false when it was dropped because a command or another poll runs.
    virtual bool poll(Job job, std::function<void()> onDone = {}) = 0;
    // True while a command runs: the window disables what needs the reader.
    virtual bool busy() const = 0;
    // The reader's state as the last job left it.
    const ReaderFacts& reader() const { return m_facts; }

    // For objects that the window builds once and whose calls then run inside jobs (the card
    // refresh): the reader and the user interaction that jobs get.
    virtual Reader& jobReader() = 0;
    virtual UserInteraction& jobUser() = 0;

protected:
    ReaderFacts m_facts;
};

class DirectReaderWork : public ReaderWork {
public:
    DirectReaderWork(Reader& reader, UserInteraction& user) : m_reader(reader), m_user(user) {
        m_facts.takeFrom(reader);
    }

    bool start(Job job, std::function<void()> onDone = {}) override {
        if (m_busy)
            return false;
        m_busy = true;
        job(m_reader, m_user);
        m_facts.takeFrom(m_reader);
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
        m_facts.takeFrom(m_reader);
        m_polling = false;
        if (onDone)
            onDone();
        return true;
    }
    bool busy() const override { return m_busy; }
    Reader& jobReader() override { return m_reader; }
    UserInteraction& jobUser() override { return m_user; }

private:
    Reader& m_reader;
    UserInteraction& m_user;
    bool m_busy = false;
    bool m_polling = false;
};

} // namespace ombrel
