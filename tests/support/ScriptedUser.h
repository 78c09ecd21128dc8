#pragma once
// A user interaction for tests: answers come from a script (or a default), and every message,
// status report and cursor change is recorded for the test to check.
#include "platform/UserInteraction.h"
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::test {

class ScriptedUser : public UserInteraction {
public:
    // Queues the answer for the next message box.
    void answerNext(Answer a) { m_answers.push_back(a); }
    // Answer for message boxes when the script is empty (negative button by default).
    void setDefaultAnswer(std::optional<Answer> a) { m_default = a; }

    Answer showMessage(const Message& m) override {
        messages.push_back(m);
        statusAtMessage.push_back(statuses.empty() ? kNoStatus : statuses.back());
        if (!m_answers.empty()) {
            Answer a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return m_default ? *m_default : negativeAnswer(m.buttons);
    }
    void reportStatus(int code) override { statuses.push_back(code); }
    void setBusyCursor(bool busy) override { cursorChanges.push_back(busy); }
    void setProgress(int value, int maximum) override { progress.push_back({value, maximum}); }
    void setProgressText(const std::string& text) override { progressTexts.push_back(text); }

    std::vector<Message> messages;
    std::vector<int> statuses;
    // The status last reported when each message was shown (kNoStatus before any).
    static constexpr int kNoStatus = -1;
    std::vector<int> statusAtMessage;
    std::vector<bool> cursorChanges;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> progressTexts;

private:
    std::deque<Answer> m_answers;
    std::optional<Answer> m_default;
};

} // namespace ombrel::test
