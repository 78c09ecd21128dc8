#include "ops/CheckedCard.h"
#include "card/PsLayout.h"
#include "res/StringTable.h"
#include <algorithm>
#include <optional>

namespace ombrel::ops {

namespace {

FrameCheck::Rules transferRules(const Reader& reader) {
    return {reader.isPlayStation() ? status::kCardNotFormatted : status::kCardNotRecognized, true};
}

void copyFingerprint(ConstBytes frame, Fingerprint& out) {
    // Bytes the frame does not supply stay 0, so equal frames give equal fingerprints; a 256-byte
    // page gives only its first 128.
    out.fill(0);
    std::copy_n(frame.begin(), std::min(out.size(), frame.size()), out.begin());
}

} // namespace

CheckedCard::CheckedCard(OperationContext& context)
    : m_context(context), m_identity(context.reader.CardMode()),
      m_check(context, transferRules(context.reader), m_identity, {}) {}

bool CheckedCard::start() {
    Reader& reader = m_context.reader;
    if (!reader.ReadFrame(ps::kFingerprintFrame)) {
        // Nothing is done yet, so any card will do: the status tells what is wrong, and a
        // card that says it is ready gets a second read.
        m_stopped = true;
        if (CheckCardStatus(m_context, {}) != 0)
            return false;
        if (!reader.ReadFrame(ps::kFingerprintFrame)) {
            ask(m_context.user, str::kReaderNotFound, Buttons::Ok, MessageIcon::Error);
            return false;
        }
        m_stopped = false;
    }
    const ConstBytes frame = reader.AnswerData().first(frameSize());
    copyFingerprint(frame, m_fingerprint);
    m_identity.learn(ps::kFingerprintFrame, frame);
    m_startFrame.assign(frame.begin(), frame.end());
    return true;
}

std::size_t CheckedCard::frameSize() const {
    return m_context.reader.frameSize();
}

bool CheckedCard::stop() {
    m_stopped = true;
    return false;
}

bool CheckedCard::readFrame(unsigned frame, Bytes out) {
    std::fill(out.begin(), out.end(), Byte(0));
    if (out.size() < frameSize() || m_stopped || frame > 0xFFFF)
        return false;
    if (m_context.cancel.requested())
        return stop();
    if (frame == ps::kFingerprintFrame && !m_startFrame.empty()) {
        std::copy(m_startFrame.begin(), m_startFrame.end(), out.begin());
        m_startFrame.clear();
        return true;
    }
    if (m_check.read(std::uint16_t(frame), noCardText(m_context.reader)) == FrameVerdict::Stop)
        return stop();
    if (m_check.doubted())
        m_startFrame.clear(); // the card may have been out in between
    std::copy_n(m_check.data().begin(), frameSize(), out.begin());
    return true;
}

bool CheckedCard::writeFrame(unsigned frame, ConstBytes data) {
    if (data.size() < frameSize() || m_stopped || frame > 0xFFFF)
        return false;
    const int noCardTextId = noCardWarningText(m_context.reader);
    // Before the first write the whole directory is known, so that any other card is told.
    if (m_context.cancel.requested() ||
        (!m_written && m_check.learnCard(noCardText(m_context.reader)) == FrameVerdict::Stop) ||
        m_check.write(std::uint16_t(frame), data, noCardTextId) == FrameVerdict::Stop)
        return stop();
    m_written = true;
    m_startFrame.clear();
    if (frame == ps::kFingerprintFrame)
        copyFingerprint(data, m_fingerprint);
    return true;
}

bool CheckedCard::resume() {
    if (!m_stopped)
        return true;
    if (m_context.cancel.requested() ||
        m_identity.check(m_context.reader) != CardIdentity::Match::Same)
        return false;
    m_stopped = false;
    return true;
}

void CheckedCard::know(const std::vector<std::vector<Byte>>& frames) {
    for (unsigned f = 0; f < frames.size(); ++f)
        if (!frames[f].empty())
            m_identity.learn(f, frames[f]);
}

SameCard SameCardCheck(OperationContext& context, const CardIdentity& identity) {
    Reader& reader = context.reader;
    // Whether the card in the reader is the one (none: no card answers; a frame that does not
    // read on a card that says it is ready makes it another card).
    const auto same = [&]() -> std::optional<bool> {
        const CardIdentity::Match match = identity.check(reader);
        if (match == CardIdentity::Match::NoCard ||
            (match == CardIdentity::Match::Unreadable && !isReadyCode(lastAnswerCode(reader))))
            return std::nullopt;
        return match == CardIdentity::Match::Same;
    };
    std::optional<bool> found = same();
    if (!found)
        return {};
    if (*found)
        return {true, true};
    // A card is in, only not the one the work began on; the status says so while the user is
    // asked for the right one.
    context.user.reportStatus(status::kNewCardInserted);
    while (!*found) {
        if (ask(context.user, str::kInsertSameCard, Buttons::RetryCancel, MessageIcon::Error) !=
            Answer::Retry)
            return {true, false};
        found = same();
        if (!found) {
            context.user.reportStatus(status::kCardNotInserted);
            return {};
        }
    }
    context.user.reportStatus(status::kCardReady);
    return {true, true};
}

} // namespace ombrel::ops
