#include "ops/OperationWorker.h"
#include "ops/ForwardingUser.h"
#include "res/StringTable.h"
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace ombrel::ops {

namespace {

struct Job {
    Operation op;
    std::function<void()> onDone;
    bool command = false;
};

// The user of one job: hands every call on, and keeps what an operation that stops half-way
// would leave behind (a busy cursor, a progress bar) so that it can be taken back.
class JobUser : public UserInteraction {
public:
    explicit JobUser(UserInteraction& target) : m_target(target) {}

    Answer showMessage(const Message& message) override { return m_target.showMessage(message); }
    void reportStatus(int code) override { m_target.reportStatus(code); }
    void setBusyCursor(bool busy) override {
        m_busyDepth += busy ? 1 : (m_busyDepth > 0 ? -1 : 0);
        m_target.setBusyCursor(busy);
    }
    void setProgress(int value, int maximum) override {
        m_progressShown = maximum != 0;
        m_target.setProgress(value, maximum);
    }
    void setProgressText(const std::string& text) override { m_target.setProgressText(text); }

    // Ends the busy cursor and the progress bar the job left on.
    void tidyUp() {
        for (; m_busyDepth > 0; --m_busyDepth)
            m_target.setBusyCursor(false);
        if (m_progressShown)
            m_target.setProgress(0, 0);
        m_progressShown = false;
    }

private:
    UserInteraction& m_target;
    int m_busyDepth = 0;
    bool m_progressShown = false;
};

// Runs a job's operation. An exception is caught here, so that the worker goes on: the
// operation ends where it was, what it left on the user's side is taken back, and the user is
// told. False when the operation failed so.
bool runCaught(const Operation& op, Reader& reader, UserInteraction& user,
               const CancelToken& cancel, bool report) {
    JobUser jobUser(user);
    OperationContext context{reader, jobUser, cancel};
    std::string text;
    try {
        op(context);
        return true;
    } catch (const std::bad_alloc&) {
        text = str::text(str::kOperationOutOfMemory);
    } catch (const std::exception& e) {
        text = str::format(str::kOperationFailed, e.what());
    } catch (...) {
        text = str::format(str::kOperationFailed, "");
    }
    try {
        jobUser.tidyUp();
        if (report)
            user.showMessage(Message{std::string(str::text(str::kProgramTitle)), std::move(text),
                                     Buttons::Ok, MessageIcon::Error});
    } catch (...) {
        // Telling the user failed as well (no memory left even for that): the job ends quietly.
    }
    return false;
}

} // namespace

struct OperationWorker::Impl {
    // Declared in this order so that the reader goes before the line and the line before the
    // clock it may use.
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SerialLine> line;
    Reader reader;
    UiDispatcher& ui;
    ForwardingUser user;
    CancelToken cancel;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> pending;  // guarded by mutex: at most a poll step and a command after it
    bool running = false;     // guarded by mutex: a job is being run
    bool busy = false;        // guarded by mutex: a command was started and has not ended
    bool stopping = false;    // guarded by mutex
    bool pollFailing = false; // worker only: the last poll step threw
    ReaderFacts facts;        // guarded by mutex: what the last job left
    std::function<void(bool)> busyListener;
    std::function<void(bool)> bracket;
    // guarded by mutex: ports (and their probe) for the link, set before the next job
    std::optional<std::pair<std::vector<std::string>, PortProbe*>> ports;
    std::thread thread;

    Impl(std::unique_ptr<SerialLine> l, std::unique_ptr<Clock> c, std::uint32_t seed,
         UiDispatcher& dispatcher, UserInteraction& uiUser)
        : clock(std::move(c)), line(std::move(l)), reader(*line, *clock, seed), ui(dispatcher),
          user(dispatcher, uiUser) {}

    void loop();
    void run(Job& job);
    bool busyNow() const {
        std::lock_guard lock(mutex);
        return busy;
    }
    void switchOff();
};

void OperationWorker::Impl::loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !pending.empty(); });
            if (stopping)
                break;
            job = std::move(pending.front());
            pending.pop_front();
            running = true;
        }
        run(job);
    }
    switchOff();
}

void OperationWorker::Impl::run(Job& job) {
    std::function<void(bool)> bracketNow;
    std::function<void(bool)> listenerNow;
    std::optional<std::pair<std::vector<std::string>, PortProbe*>> portsNow;
    {
        std::lock_guard lock(mutex);
        bracketNow = bracket;
        listenerNow = busyListener;
        portsNow.swap(ports);
    }
    if (portsNow) {
        if (portsNow->second)
            reader.link().setPortProbe(portsNow->second);
        reader.link().setPorts(std::move(portsNow->first));
    }
    if (job.command && bracketNow)
        bracketNow(true);
    // A failing poll step is told once, not again on every tick while it keeps failing.
    const bool failed = !runCaught(job.op, reader, user, cancel, job.command || !pollFailing);
    if (!job.command)
        pollFailing = failed;
    if (job.command && bracketNow)
        bracketNow(false);
    {
        std::lock_guard lock(mutex);
        facts = ReaderFacts(reader);
        running = false;
        if (job.command)
            busy = false;
    }
    if (!job.command)
        listenerNow = nullptr;
    // The end of the job is posted, never waited for: the worker is free for the next job at
    // once, whatever the window does in onDone (a context menu, a message box).
    if (listenerNow || job.onDone) {
        ui.post([this, listener = std::move(listenerNow), onDone = std::move(job.onDone)] {
            // A command started since keeps the window busy.
            if (listener)
                listener(busyNow());
            if (onDone)
                onDone();
        });
    }
}

void OperationWorker::Impl::switchOff() {
    // A port closed before (the command bar's shutdown) is not written to again.
    if (reader.link().isOpen()) {
        if (reader.readerState() == ReaderState::Found)
            reader.SetOnOff(false);
        reader.link().ClosePort();
    }
    // What the line made on this thread (a serial port that failed to open) goes here too, not
    // on the window's thread that destroys the worker.
    line->close();
    std::lock_guard lock(mutex);
    facts = ReaderFacts(reader);
}

OperationWorker::OperationWorker(std::unique_ptr<SerialLine> line, std::unique_ptr<Clock> clock,
                                 std::uint32_t seed, UiDispatcher& ui, UserInteraction& uiUser)
    : m_impl(std::make_unique<Impl>(std::move(line), std::move(clock), seed, ui, uiUser)) {
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->loop(); });
}

OperationWorker::~OperationWorker() {
    stop();
}

void OperationWorker::stop() {
    Impl& d = *m_impl;
    d.cancel.request();
    {
        std::lock_guard lock(d.mutex);
        d.stopping = true;
        d.pending.clear();
    }
    d.wake.notify_all();
    d.ui.stop();
    if (d.thread.joinable())
        d.thread.join();
}

bool OperationWorker::start(Operation op, std::function<void()> onDone) {
    Impl& d = *m_impl;
    std::function<void(bool)> listener;
    {
        std::lock_guard lock(d.mutex);
        if (d.busy || d.stopping)
            return false;
        d.busy = true;
        d.cancel.reset();
        d.pending.push_back(Job{std::move(op), std::move(onDone), true});
        listener = d.busyListener;
    }
    d.wake.notify_all();
    if (listener)
        listener(true);
    return true;
}

bool OperationWorker::poll(Operation op, std::function<void()> onDone) {
    Impl& d = *m_impl;
    {
        std::lock_guard lock(d.mutex);
        if (d.busy || d.running || !d.pending.empty() || d.stopping)
            return false;
        d.pending.push_back(Job{std::move(op), std::move(onDone), false});
    }
    d.wake.notify_all();
    return true;
}

void OperationWorker::cancel() {
    m_impl->cancel.request();
}

bool OperationWorker::busy() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->busy;
}

ReaderFacts OperationWorker::facts() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->facts;
}

void OperationWorker::post(std::function<void()> task) {
    m_impl->ui.post(std::move(task));
}

void OperationWorker::setBusyListener(std::function<void(bool)> listener) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->busyListener = std::move(listener);
}

void OperationWorker::setBracket(std::function<void(bool)> bracket) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->bracket = std::move(bracket);
}

void OperationWorker::setPorts(std::vector<std::string> ports, PortProbe* probe) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->ports.emplace(std::move(ports), probe);
}

} // namespace ombrel::ops
