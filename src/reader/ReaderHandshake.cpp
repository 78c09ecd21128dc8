/*
 * Sets up the session with a device that answered the port scan: it sends a random challenge,
 * checks the digest that comes back, and takes card mode and firmware from the same answer. Those
 * fields must be read before the follow-up commands, whose Purge clears the buffer. The status
 * read last can still fail the handshake.
 */
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "reader/VerifyChallenge.h"
#include <algorithm>

namespace ombrel {

using namespace protocol;

bool Reader::InitReader() {
    auto handshake = command<kHandshakeLength>(kOpHandshake);
    handshake[kArgumentOffset] = Byte(kChallengeLength);
    for (std::size_t i = 0; i < kChallengeLength; ++i)
        handshake[kChallengeOffset + i] = lowByte(unsigned(m_random()));
    const Byte expected =
        VerifyChallenge(ConstBytes(&handshake[kChallengeOffset], kChallengeLength));

    // An answer with a wrong verification byte keeps failing until the budget is spent; the
    // next attempt sends the same challenge again.
    bool ok = exchange(
        handshake, kHandshakeBudgetMs, kHandshakeAttempts, [expected](const ReaderLink& l) {
            // Positions not yet received read as 0, so without the length test an expected value
            // of 0 could match too early.
            return l.hasAnswer(kCodeHandshake) && l.receiveCount() >= kHandshakeAnswerLength &&
                   l.at(kVerificationOffset) == expected;
        });
    if (ok) {
        m_link.clock().sleepMs(kAfterHandshakePauseMs);
        const Byte* identity = m_link.ReceiveBuffer().data() + kIdentityOffset;
        // An identity other than the PlayStation one counts as N64, unknown values included.
        m_cardMode =
            std::equal(std::begin(kPlayStationIdentity), std::end(kPlayStationIdentity), identity)
                ? CardMode::PlayStation
                : CardMode::N64;
        m_firmware = m_link.at(kFirmwareOffset);
        sendAfterHandshakeCommands();
        Byte status = GetStatus();
        // A bad status makes the result false, but m_cardMode and m_firmware keep their new
        // values.
        ok = status != kStatusUnformatted && status != kStatusFailure && status != kNoAnswer;
    }
    return ok;
}

void Reader::sendAfterHandshakeCommands() {
    const auto bytes = command<kArgumentOffset>(kOpAfterHandshake);
    Clock& clock = m_link.clock();
    for (int i = 0; i < kAfterHandshakeCommands; ++i) {
        m_link.Purge();
        m_link.send(bytes);
        // The answers are never read: the next Purge discards them.
        const std::uint32_t start = clock.tickMs();
        // If a sleep returns 3 ms early, the loop sleeps those 3 ms too. The unsigned difference
        // stays right when the tick counter wraps.
        for (std::uint32_t waited = 0; waited < kAfterHandshakeWaitMs;
             waited = clock.tickMs() - start)
            clock.sleepMs(kAfterHandshakeWaitMs - waited);
    }
}

bool Reader::firmwareNeedsWarning() const {
    return m_cardMode == CardMode::PlayStation && m_firmware < kFirstSupportedFirmware;
}

} // namespace ombrel
