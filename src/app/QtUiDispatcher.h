#pragma once
// The window's UiDispatcher: a task from the worker is posted as an event to a receiver object that
// lives in the GUI thread; for runOnUi the worker waits until the GUI thread's event loop has run
// it, for post it goes on at once.
// stop() releases a waiting worker at once, so that closing the window never deadlocks with a
// worker that waits for an answer: the task is then skipped if it has not begun.
//
// Create it on the GUI thread. The waits are not Qt's blocking queued connection, which could not
// be released when the window goes away.
#include "platform/UiDispatcher.h"
#include <condition_variable>
#include <memory>
#include <mutex>

class QObject;

namespace ombrel {

class QtUiDispatcher : public UiDispatcher {
public:
    QtUiDispatcher();
    ~QtUiDispatcher() override;
    QtUiDispatcher(const QtUiDispatcher&) = delete;
    QtUiDispatcher& operator=(const QtUiDispatcher&) = delete;

    [[nodiscard]] bool runOnUi(std::function<void()> task) override;
    void post(std::function<void()> task) override;
    void stop() override;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_receiver;
};

} // namespace ombrel
