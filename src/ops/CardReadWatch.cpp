/*
 * Sorts each failed read into one of two outcomes: the card is gone, which stays so for this
 * object's life, or that one frame is unreadable and later ones are still tried.
 */
#include "ops/CardReadWatch.h"
#include <algorithm>

namespace ombrel::ops {

bool CardReadWatch::readFrame(unsigned frame, Bytes out) {
    if (m_cardGone) {
        std::fill(out.begin(), out.end(), Byte(0));
        return false;
    }
    if (m_card.readFrame(frame, out)) {
        // A shorter buffer is skipped, as the copy would run past its end.
        if (frame == 1 && out.size() >= kFingerprintSize) {
            m_fingerprint.emplace();
            std::copy_n(out.begin(), kFingerprintSize, m_fingerprint->begin());
        }
        return true;
    }
    const Byte code = m_card.lastAnswerCode();
    if (code == protocol::kStatusNoCard || code == protocol::kStatusNoCardToo) {
        m_cardGone = true;
    } else if (std::find(m_unreadable.begin(), m_unreadable.end(), int(frame)) ==
               m_unreadable.end()) {
        m_unreadable.push_back(int(frame));
    }
    return false;
}

// A failed write is not recorded: only reads set m_cardGone.
bool CardReadWatch::writeFrame(unsigned frame, ConstBytes data) {
    return !m_cardGone && m_card.writeFrame(frame, data);
}

} // namespace ombrel::ops
