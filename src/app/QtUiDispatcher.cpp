#include "app/QtUiDispatcher.h"
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

namespace ombrel {

// What the waiting worker and the queued task share; it outlives both.
struct QtUiDispatcher::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
};

namespace {

struct Call {
    std::function<void()> task;
    bool done = false;
};

const QEvent::Type kTaskEvent = QEvent::Type(QEvent::registerEventType());

// A task travels as an event: the event queue owns it, and it is run and deleted on the GUI
// thread (or deleted there unrun when the receiver goes first).
class TaskEvent : public QEvent {
public:
    explicit TaskEvent(std::function<void()> run) : QEvent(kTaskEvent), m_run(std::move(run)) {}
    void run() { m_run(); }

private:
    std::function<void()> m_run;
};

// Qt's event queue hands a task over with locks of its own, which a thread checker does not see
// when Qt is not built for it. The hand-over is marked with this lock as well: the worker passes
// it after it built the event, the GUI thread before it reads one.
std::mutex& handOver() {
    static std::mutex mutex;
    return mutex;
}

void postTask(QObject* receiver, std::function<void()> task) {
    auto* event = new TaskEvent(std::move(task));
    { const std::lock_guard passed(handOver()); }
    QCoreApplication::postEvent(receiver, event);
}

class TaskReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        { const std::lock_guard passed(handOver()); }
        if (e->type() != kTaskEvent)
            return QObject::event(e);
        static_cast<TaskEvent*>(e)->run();
        return true;
    }
};

} // namespace

QtUiDispatcher::QtUiDispatcher()
    : m_shared(std::make_shared<Shared>()), m_receiver(std::make_unique<TaskReceiver>()) {}

QtUiDispatcher::~QtUiDispatcher() {
    stop();
}

bool QtUiDispatcher::runOnUi(std::function<void()> task) {
    if (QThread::currentThread() == m_receiver->thread()) {
        {
            std::lock_guard lock(m_shared->mutex);
            if (m_shared->stopped)
                return false;
        }
        task();
        return true;
    }
    auto call = std::make_shared<Call>();
    call->task = std::move(task);
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->stopped)
            return false;
    }
    auto runCall = [shared = m_shared, call] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stopped)
                return;
        }
        call->task();
        std::lock_guard lock(shared->mutex);
        call->done = true;
        shared->changed.notify_all();
    };
    postTask(m_receiver.get(), std::move(runCall));
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [&] { return call->done || m_shared->stopped; });
    return call->done;
}

void QtUiDispatcher::post(std::function<void()> task) {
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->stopped)
            return;
    }
    auto runTask = [shared = m_shared, task = std::move(task)] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stopped)
                return;
        }
        task();
    };
    postTask(m_receiver.get(), std::move(runTask));
}

void QtUiDispatcher::stop() {
    std::lock_guard lock(m_shared->mutex);
    m_shared->stopped = true;
    m_shared->changed.notify_all();
}

} // namespace ombrel
