#pragma once
// How the window gets its reader work done: the first reader search, the 250 ms poll, the card
// refresh, page moves, the whole-card dialogs' operations and every command that talks to the
// reader. There is one job type, the Operation: it gets the reader, the user interaction it must
// talk through and the cancel token of the work (Cancel buttons stop it at its next frame).
//
// Commands are refused while another command runs, polls are dropped; onDone runs on the
// window's thread once the job has ended. It is posted, not waited for: by the time it runs the
// reader may have begun the next job, so onDone takes what its own job left (captured by the
// job, or facts()) and may open menus and message boxes without holding the reader.
//
// The window never reads the reader itself: facts() gives what the last job left behind (the
// reader's state, card mode, firmware and last status), one consistent snapshot, safe to take at
// any time.
//
// OperationWorker runs the jobs on its own thread; DirectReaderWork runs them at once on the
// calling thread (tests of single parts).
//
// A new kind of job: write it as an Operation in ops/ (standard C++, talking to the user only
// through context.user and checking context.cancel before every frame), and start it from the
// window with start(op, onDone); onDone takes over what the job left, on the window's thread.
#include "ops/Operation.h"
#include "platform/CardMode.h"
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <functional>

namespace ombrel::ops {

// The reader's state as one job left it.
class ReaderFacts {
public:
    ReaderFacts() = default;
    explicit ReaderFacts(const Reader& reader)
        : m_state(reader.readerState()), m_mode(reader.CardMode()),
          m_firmware(reader.FirmwareVersion()), m_status(reader.lastStatus()),
          m_portOpen(reader.link().isOpen()) {}

    ReaderState readerState() const { return m_state; }
    ombrel::CardMode CardMode() const { return m_mode; }
    Byte FirmwareVersion() const { return m_firmware; }
    // The answer code of the reader's last status query (0xFF when none was answered).
    Byte lastStatus() const { return m_status; }
    // The reader's serial port is open.
    bool portOpen() const { return m_portOpen; }

private:
    ReaderState m_state = ReaderState::NotSearched;
    ombrel::CardMode m_mode = ombrel::CardMode::Unknown;
    Byte m_firmware = 0;
    Byte m_status = 0xFF;
    bool m_portOpen = false;
};

class ReaderWork {
public:
    virtual ~ReaderWork() = default;

    // A command. False (nothing runs) while another command runs.
    [[nodiscard]] virtual bool start(Operation op, std::function<void()> onDone = {}) = 0;
    // One poll step; false when it was dropped because a command or another poll runs.
    [[nodiscard]] virtual bool poll(Operation op, std::function<void()> onDone = {}) = 0;
    // Asks the running command to stop at its next frame. Harmless when none runs.
    virtual void cancel() = 0;
    // True while a command runs: the window disables what needs the reader.
    virtual bool busy() const = 0;
    // The reader's state as the last job left it.
    virtual ReaderFacts facts() const = 0;
    // Runs task on the window's thread later, in order with the ends of jobs, and returns at
    // once; callable from a job. The way for a job to show something in a widget: the widget is
    // looked at only inside task. Dropped once the work has stopped.
    virtual void post(std::function<void()> task) = 0;

};

} // namespace ombrel::ops
