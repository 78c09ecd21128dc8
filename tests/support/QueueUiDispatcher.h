#pragma once
// A UiDispatcher for tests: the test's own thread plays the window's thread. A task from another
// thread waits in a queue until the test runs it (runUntil); a runOnUi caller waits until then, a
// post caller goes on at once.
#include "platform/UiDispatcher.h"
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace ombrel::test {

class QueueUiDispatcher : public UiDispatcher {
public:
    // A guard against a test that would otherwise hang: runUntil gives up after this long.
    static constexpr std::chrono::seconds kGiveUp{20};

    [[nodiscard]] bool runOnUi(std::function<void()> task) override {
        if (std::this_thread::get_id() == m_uiThread) {
            if (stopped())
                return false;
            task();
            return true;
        }
        auto call = std::make_shared<Call>();
        call->task = std::move(task);
        std::unique_lock lock(m_mutex);
        if (m_stopped)
            return false;
        m_queue.push_back(call);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return call->done || m_stopped; });
        return call->done;
    }
    void post(std::function<void()> task) override {
        auto call = std::make_shared<Call>();
        call->task = std::move(task);
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_queue.push_back(call);
        m_changed.notify_all();
    }
    void stop() override {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

    // Runs queued tasks on the calling thread (the "window's thread") until `until` holds after
    // one of them. False when it still does not hold after kGiveUp.
    bool runUntil(const std::function<bool()>& until) {
        const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
        for (;;) {
            if (until())
                return true;
            std::shared_ptr<Call> call;
            {
                std::unique_lock lock(m_mutex);
                if (!m_changed.wait_until(lock, deadline, [&] { return !m_queue.empty(); }))
                    return until();
                call = m_queue.front();
                m_queue.pop_front();
                // As in the window: once stopped, what is still queued never runs.
                if (m_stopped)
                    continue;
            }
            call->task();
            std::lock_guard lock(m_mutex);
            call->done = true;
            m_changed.notify_all();
        }
    }

    // Waits until a task is queued (a worker waits for the window), without running it.
    bool waitForTask() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kGiveUp, [&] { return !m_queue.empty(); });
    }

private:
    struct Call {
        std::function<void()> task;
        bool done = false;
    };
    bool stopped() {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

    const std::thread::id m_uiThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Call>> m_queue;
    bool m_stopped = false;
};

} // namespace ombrel::test
