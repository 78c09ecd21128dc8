#pragma once
// The window's side of the user interaction: message boxes with their exact text, buttons and
// icon under the caption the message names, status-bar reports, progress and the busy cursor.
// Message boxes go through a presenter that tests replace with a script, so that no modal box
// ever waits for a click there.
#include "platform/UserInteraction.h"
#include <functional>

namespace ombrel::ui {

using MessagePresenter = std::function<Answer(const Message&)>;

// The platform's modal message box, owned by the window's active window.
Answer showMessageBox(const Message& message);

class WindowUserInteraction : public UserInteraction {
public:
    WindowUserInteraction();

    void setPresenter(MessagePresenter presenter) { m_presenter = std::move(presenter); }
    void setStatusSink(std::function<void(int code)> sink) { m_statusSink = std::move(sink); }
    void setProgressSink(std::function<void(int value, int maximum)> sink) {
        m_progressSink = std::move(sink);
    }
    void setProgressTextSink(std::function<void(const std::string& text)> sink) {
        m_progressTextSink = std::move(sink);
    }

    Answer showMessage(const Message& message) override;
    void reportStatus(int code) override;
    void setBusyCursor(bool busy) override;
    void setProgress(int value, int maximum) override;
    void setProgressText(const std::string& text) override;

private:
    MessagePresenter m_presenter;
    std::function<void(int)> m_statusSink;
    std::function<void(int, int)> m_progressSink;
    std::function<void(const std::string&)> m_progressTextSink;
    int m_busyDepth = 0;
};

} // namespace ombrel::ui
