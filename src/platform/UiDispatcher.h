#pragma once
// The way back from the operation worker to the user-interface thread. The worker calls
// runOnUi for everything the user sees or answers (message boxes, status reports, progress, the
// end of an operation); the window implements it with its event loop (QtUiDispatcher), tests with
// a queue that the test's own thread drains.
#include <functional>

namespace ombrel {

class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;

    // Runs task on the user-interface thread and returns once it has run: true. Returns false
    // without running it once stop() was called, and releases a caller that is still waiting
    // when stop() comes (its task then never runs). Called from threads other than the
    // user-interface thread; a call from the user-interface thread itself runs task at once.
    virtual bool runOnUi(std::function<void()> task) = 0;
    // From now on runOnUi refuses. Called on the user-interface thread when the window closes,
    // so that a worker waiting for an answer can end while the window waits for the worker.
    virtual void stop() = 0;
};

} // namespace ombrel
