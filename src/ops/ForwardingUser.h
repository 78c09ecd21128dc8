#pragma once
// The user interaction of operations on the worker: every call is run by the window's own user
// interaction on the window's thread, and the worker waits until it has run. When the window is
// closing (the dispatcher refuses or gives up), a question is answered with its negative button
// and the rest is dropped.
//
// What a call hands over is copied or shared, never borrowed from the worker's stack, so a task
// that the window runs after the worker stopped waiting touches nothing that is gone.
#include "platform/UiDispatcher.h"
#include "platform/UserInteraction.h"
#include <atomic>
#include <memory>

namespace ombrel::ops {

class ForwardingUser : public UserInteraction {
public:
    ForwardingUser(UiDispatcher& ui, UserInteraction& target) : m_ui(ui), m_target(target) {}

    Answer showMessage(const Message& message) override {
        auto answer = std::make_shared<std::atomic<Answer>>(negativeAnswer(message.buttons));
        if (!m_ui.runOnUi([answer, message, &target = m_target] {
                answer->store(target.showMessage(message));
            }))
            return negativeAnswer(message.buttons);
        return answer->load();
    }
    void reportStatus(int code) override {
        // Refused: the window is closing, and what it would show goes with it.
        (void)m_ui.runOnUi([code, &target = m_target] { target.reportStatus(code); });
    }
    void setBusyCursor(bool busy) override {
        (void)m_ui.runOnUi([busy, &target = m_target] { target.setBusyCursor(busy); });
    }
    void setProgress(int value, int maximum) override {
        (void)m_ui.runOnUi(
            [value, maximum, &target = m_target] { target.setProgress(value, maximum); });
    }
    void setProgressText(const std::string& text) override {
        (void)m_ui.runOnUi([text, &target = m_target] { target.setProgressText(text); });
    }

private:
    UiDispatcher& m_ui;
    UserInteraction& m_target;
};

} // namespace ombrel::ops
