#pragma once
// How --yes answers a Retry/Cancel question (the card is out, another card is in, the reader
// does not answer) without ever looping for good: it waits for the card at the status poll's
// pace, says once what it waits for and then one line per change of what it sees, answers Retry
// once a card is there, and Cancel once the --wait time of the operation is spent.
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "reader/Reader.h"
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ombrel::cli {

class RetryWait {
public:
    // The pace at which the reader's status is asked while waiting, as the window's poll does.
    static constexpr std::uint32_t kPollMs = 250;

    RetryWait(std::ostream& err, int waitSeconds) : m_err(err), m_budgetMs(waitSeconds * 1000) {}

    // The reader whose status is asked, on the clock its commands run on. Without one every
    // question is answered Cancel.
    void watch(Reader& reader, Clock& clock) {
        m_reader = &reader;
        m_clock = &clock;
    }

    // The answer to a Retry/Cancel question under --yes; the question itself is printed here,
    // once in a stretch of waiting (the no-card and the same-card question once each).
    Answer answer(const Message& message);

    // The operation went on: the next question starts a new stretch (the time already waited
    // still counts).
    void progressed() {
        m_asked.clear();
        m_sinceAnswer = false;
    }

private:
    Answer ask(const Message& message);
    enum class Seen { Nothing, CardOut, OtherCard, CardBack, NoReader };
    void see(Seen seen);
    bool timeLeft() const { return m_waitedMs < m_budgetMs; }

    std::ostream& m_err;
    std::int64_t m_budgetMs;
    std::int64_t m_waitedMs = 0;
    Reader* m_reader = nullptr;
    Clock* m_clock = nullptr;
    std::vector<std::string> m_asked; // the questions printed in this stretch of waiting
    Seen m_seen = Seen::Nothing;
    // The tick of the last answer, while the operation has not gone on since: the time it spent
    // trying again in between counts as waited, so that a frame that never goes through costs
    // at most the --wait time, however long each try takes.
    bool m_sinceAnswer = false;
    std::uint32_t m_answeredAt = 0;
};

} // namespace ombrel::cli
