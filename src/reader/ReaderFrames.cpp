/*
 * Reads and writes one card frame, trying again after silence or, when reading, a bad checksum. A
 * no-card answer ends either command at once. Reading is one exchange, while an N64 write needs an
 * address phase before each data phase; a PlayStation write carries the address with the data. The
 * card mode sets the frame size and the layout, so it must be known before either call.
 */
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include <algorithm>

namespace ombrel {

using namespace protocol;

static_assert(Reader::kFrameWriteAttempts == kWriteAttempts);

bool Reader::ReadFrame(std::uint16_t frame) {
    auto request = command<kArgumentOffset + 2>(kOpReadFrame);
    request[kArgumentOffset] = lowByte(frame);
    request[kArgumentOffset + 1] = highByte(frame);
    const std::size_t answerLength = frameSize() + kReadAnswerOverhead;
    const std::uint32_t budget = FrameAnswerTimeout();
    // The frame code is in the buffer long before the last data byte, so a frame counts only at
    // full length; a no-card answer is complete with its code.
    auto complete = [answerLength](const ReaderLink& l) {
        return (l.hasAnswer(kCodeFrameData) && l.receiveCount() >= answerLength) ||
               answeredNoCard(l);
    };
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        m_frameAttempts = attempt + 1;
        m_link.Purge();
        m_link.send(request);
        if (m_link.AnswerWait(budget, complete)) {
            // Without a card there is nothing to read again: the card is out, and a card that
            // answers a later attempt may be another one.
            if (answeredNoCard(m_link))
                return false;
            if (readChecksumMatches(frame, answerLength))
                return true;
        }
        // The first kReadAttemptsWithoutPause tries are repeated at once; each failure after them
        // is followed by a pause.
        if (attempt >= kReadAttemptsWithoutPause)
            m_link.clock().sleepMs(kReadRetryPauseMs);
    }
    return false;
}

bool Reader::answeredNoCard(const ReaderLink& link) {
    return link.hasAnswer(kStatusNoCard) || link.hasAnswer(kStatusNoCardToo);
}

bool Reader::readChecksumMatches(std::uint16_t frame, std::size_t answerLength) const {
    const Byte* answer = m_link.ReceiveBuffer().data();
    // Folding in the frame number makes data of another frame fail in most cases: frame 0x0123
    // gives the seed 0x23 ^ 0x01 = 0x22. The checksum byte itself, last in the answer, stays out
    // of the sum.
    const Byte seed = lowByte(frame) ^ highByte(frame);
    const Byte sum = xorBytes(
        ConstBytes(answer + kAnswerDataOffset, answerLength - 1 - kAnswerDataOffset), seed);
    return sum == answer[answerLength - 1];
}

bool Reader::WriteFrame(std::uint16_t frame, ConstBytes data, int attempts) {
    const std::size_t size = frameSize();
    m_frameAttempts = 0;
    if (data.size() < size)
        return false;
    // The buffer has the N64 length in both modes; only the first length bytes are sent.
    auto request = command<kN64WriteLength>(kOpWriteData);
    std::size_t length;
    if (isPlayStation()) {
        // The PlayStation data phase carries its address high byte first, then both bytes with
        // their bit order reversed; the checksum covers address and data.
        Byte* p = request.data() + kArgumentOffset;
        // Frame 0x0123 becomes 01 23 80 C4.
        p[0] = highByte(frame);
        p[1] = lowByte(frame);
        p[2] = reverseBits(p[0]);
        p[3] = reverseBits(p[1]);
        std::copy_n(data.begin(), size, p + kPsWriteAddressLength);
        p[kPsWriteAddressLength + size] = xorBytes(ConstBytes(p, kPsWriteAddressLength + size));
        length = kPsWriteLength;
    } else {
        // The N64 frame number travels in the address phase and is folded into the checksum.
        Byte* p = request.data() + kArgumentOffset;
        std::copy_n(data.begin(), size, p);
        p[size] = xorBytes(data.first(size), lowByte(frame) ^ highByte(frame));
        length = kN64WriteLength;
    }
    const ConstBytes phase(request.data(), length);
    const std::uint32_t budget = FrameAnswerTimeout();
    for (int attempt = 0; attempt < std::min(attempts, kWriteAttempts); ++attempt) {
        m_frameAttempts = attempt + 1;
        // A refused or unanswered address uses up this attempt, and the data is not sent without
        // it.
        if (!isPlayStation() && !writeAddress(frame))
            continue;
        // Clears the address answer, which would otherwise keep its code at the tested offset and
        // push the data phase's answer behind it.
        m_link.Purge();
        m_link.send(phase);
        if (m_link.AnswerWait(budget, [](const ReaderLink& l) {
                return l.hasAnswer(kCodeWritten) || answeredNoCard(l);
            }))
            return !answeredNoCard(m_link);
    }
    return false;
}

bool Reader::writeAddress(std::uint16_t frame) {
    auto request = command<kArgumentOffset + 2>(kOpWriteAddress);
    request[kArgumentOffset] = lowByte(frame);
    request[kArgumentOffset + 1] = highByte(frame);
    return exchange(request, kWriteAddressBudgetMs, kWriteAddressTries,
                    [](const ReaderLink& l) { return l.hasAnswer(kCodeAddressTaken); });
}

} // namespace ombrel
