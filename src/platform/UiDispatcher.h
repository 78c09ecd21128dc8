#pragma once
// The way back from the operation worker to the user-interface thread. The worker calls
// runOnUi for what the operation waits for (a question's answer, and the status reports,
// progress and busy cursor in their order with it), and post for what it does not wait for (the
// end of a job, progress a dialog shows); the window implements both with its event loop
// (QtUiDispatcher), tests with a queue that the test's own thread drains. Tasks of both run in
// the order they were handed over.
#include <functional>

namespace ombrel {

class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;

    // Runs task on the user-interface thread and returns once it has run: true. Returns false
    // without running it once stop() was called, and releases a caller that is still waiting
    // when stop() comes (its task then never runs). Called from threads other than the
    // user-interface thread; a call from the user-interface thread itself runs task at once.
    [[nodiscard]] virtual bool runOnUi(std::function<void()> task) = 0;
    // Queues task to run on the user-interface thread and returns at once, from any thread. A
    // task still queued when stop() comes never runs; it is destroyed on the user-interface
    // thread or with the dispatcher.
    virtual void post(std::function<void()> task) = 0;
    // From now on runOnUi refuses and posted tasks are dropped. Called on the user-interface thread
    // when the window closes, so that a worker waiting for an answer can end while the window waits
    // for the worker.
    virtual void stop() = 0;
};

} // namespace ombrel
