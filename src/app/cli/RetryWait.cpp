/*
 * Polls the reader's status until a card answers or the budget of waiting time is spent. answer()
 * wraps ask() and notes the tick at which it returned; the next ask() charges the time since then
 * to the same budget, so waits and failed tries add up. see() keeps the last state, so that a poll
 * which finds nothing new prints nothing. Without a reader and clock from watch() the loop is
 * skipped and the answer is Cancel.
 */
#include "app/cli/RetryWait.h"
#include "reader/Protocol.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include "res/ToolTexts.h"
#include <algorithm>
#include <ostream>
#include <string>

namespace ombrel::cli {

namespace {

bool isNoCard(Byte status) {
    return status == protocol::kStatusNoCard || status == protocol::kStatusNoCardToo;
}

} // namespace

void RetryWait::see(Seen seen) {
    if (seen == m_seen)
        return;
    m_seen = seen;
    switch (seen) {
    case Seen::CardOut:
        // The seconds left are rounded up: with 30000 ms allowed and 29750 waited, (250 + 999) /
        // 1000 gives 1, not 0.
        m_err << str::format(str::kWaitCardOut,
                             std::to_string((m_budgetMs - m_waitedMs + 999) / 1000))
              << '\n';
        break;
    case Seen::OtherCard:
        m_err << str::text(str::kWaitOtherCard) << '\n';
        break;
    case Seen::CardBack:
        m_err << str::text(str::kWaitCardBack) << '\n';
        break;
    case Seen::NoReader:
        m_err << str::text(str::kWaitNoReader) << '\n';
        break;
    case Seen::Nothing:
        break;
    }
}

Answer RetryWait::answer(const Message& message) {
    const Answer answer = ask(message);
    if (m_clock) {
        m_sinceAnswer = true;
        m_answeredAt = m_clock->tickMs();
    }
    return answer;
}

Answer RetryWait::ask(const Message& message) {
    // The unsigned 32-bit difference stays right when the tick counter wraps: 0x10 - 0xFFFFFFF0
    // gives 0x20.
    if (m_sinceAnswer && m_clock)
        m_waitedMs += std::uint32_t(m_clock->tickMs() - m_answeredAt);
    // An empty list means a new stretch, so a state printed in the last one may be printed again.
    if (m_asked.empty())
        m_seen = Seen::Nothing;
    if (std::find(m_asked.begin(), m_asked.end(), message.text) == m_asked.end()) {
        m_err << message.text << '\n';
        m_asked.push_back(message.text);
    }
    // Another card answered where the card of the operation was expected.
    const bool otherCard = message.text == str::text(str::kInsertSameCard);
    if (otherCard)
        see(Seen::OtherCard);
    while (m_reader && m_clock && timeLeft()) {
        const std::uint32_t start = m_clock->tickMs();
        m_clock->sleepMs(kPollMs);
        const Byte status = m_reader->GetStatus();
        // Measured rather than taken as kPollMs, so that the time GetStatus needs counts as well.
        m_waitedMs += std::uint32_t(m_clock->tickMs() - start);
        if (isNoCard(status)) {
            see(Seen::CardOut);
        } else if (status == protocol::kNoAnswer) {
            see(Seen::NoReader);
        } else {
            // A card answers: the operation looks again (and asks again when it is not the
            // card it wants). The other card stays "other" until it is taken out.
            if (m_seen == Seen::CardOut || m_seen == Seen::NoReader)
                see(Seen::CardBack);
            return Answer::Retry;
        }
    }
    m_err << str::format(str::kWaitTimedOut, std::to_string(m_budgetMs / 1000)) << '\n';
    m_err << "> " << str::text(str::kAnswerNameFirst + int(Answer::Cancel)) << '\n';
    return Answer::Cancel;
}

} // namespace ombrel::cli
