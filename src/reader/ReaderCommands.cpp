/*
 * Sends the status, on/off and page-change commands and reduces the reply to an answer code or
 * nothing. The first two go through exchange(), which purges, sends and waits afresh on each
 * attempt. ChangePage() runs its own loop, because a reader that answers busy is waited for
 * without sending the move again.
 */
#include "reader/Protocol.h"
#include "reader/Reader.h"

namespace ombrel {

using namespace protocol;

Byte Reader::GetStatus() {
    const auto request = command<kArgumentOffset>(kOpStatus);
    // The marks at offsets 1 and 2 can arrive before the code at offset 3, which would still read
    // as 0, so the byte count is tested too.
    bool answered = exchange(request, kStatusBudgetMs, kStatusAttempts, [](const ReaderLink& l) {
        return l.hasAnswerMarks() && l.receiveCount() >= kStatusAnswerLength;
    });
    m_lastStatus = answered ? m_link.at(kAnswerCodeOffset) : kNoAnswer;
    return m_lastStatus;
}

void Reader::SetOnOff(bool on) {
    auto request = command<kArgumentOffset + 1>(kOpOnOff);
    request[kArgumentOffset] = on ? 1 : 0;
    [[maybe_unused]] const bool acknowledged =
        exchange(request, kOnOffBudgetMs, kOnOffAttempts,
                 [](const ReaderLink& l) { return l.hasAnswerMarks(); });
}

Byte Reader::ChangePage(PageMoveKind kind, Byte count, bool multiPage) {
    const int mode = int(kind);
    if (mode < 0 || mode >= kPageKindCount)
        return kNoAnswer;
    auto request = command<kArgumentOffset + 2>(kOpChangePage);
    // With the kind in bits 7-6, FastForward (2) gives 0x80 before the multi-page bit is added.
    request[kArgumentOffset] = Byte((mode << kPageKindShift) | (multiPage ? kMultiPageBit : 0));
    request[kArgumentOffset + 1] = count;

    Clock& clock = m_link.clock();
    const std::uint32_t started = clock.tickMs();
    bool resend = true;
    for (int attempt = 0; attempt < kChangePageAttempts;) {
        if (resend) {
            m_link.Purge();
            m_link.send(request);
        }
        resend = true;
        switch (waitForPage()) {
        case PageWait::Done:
            return kCodePageDone;
        case PageWait::Busy:
            // Still moving: wait afresh without sending again, and count this wait as the
            // first attempt. A reader that never finishes is given up after a long while.
            if (clock.tickMs() - started >= kPageBusyLimitMs)
                return kNoAnswer;
            // The old busy answer must go: the tests look at fixed offsets, so it would match
            // again and a later done answer would land behind it.
            m_link.Purge();
            attempt = 0;
            resend = false;
            break;
        case PageWait::Nothing:
            ++attempt;
            break;
        }
    }
    return kNoAnswer;
}

Reader::PageWait Reader::waitForPage() {
    bool answered = m_link.AnswerWait(kChangePageBudgetMs, [](const ReaderLink& l) {
        return l.hasAnswer(kCodePageDone) || l.hasAnswer(kCodePageBusy);
    });
    if (!answered)
        return PageWait::Nothing;
    return m_link.at(kAnswerCodeOffset) == kCodePageDone ? PageWait::Done : PageWait::Busy;
}

} // namespace ombrel
