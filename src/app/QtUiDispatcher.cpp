#include "app/QtUiDispatcher.h"
#include <QMetaObject>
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

} // namespace

QtUiDispatcher::QtUiDispatcher()
    : m_shared(std::make_shared<Shared>()), m_receiver(std::make_unique<QObject>()) {}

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
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [shared = m_shared, call] {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->stopped)
                    return;
            }
            call->task();
            std::lock_guard lock(shared->mutex);
            call->done = true;
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [&] { return call->done || m_shared->stopped; });
    return call->done;
}

void QtUiDispatcher::stop() {
    std::lock_guard lock(m_shared->mutex);
    m_shared->stopped = true;
    m_shared->changed.notify_all();
}

} // namespace ombrel
