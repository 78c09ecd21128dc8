#pragma once
// The card in the reader as a frame source that keeps count of what went wrong while a listing
// reads it: the frames that could not be read (after the reader's own retries), and a card that
// has gone. Once a read is answered with the no-card code, the reader is asked for no further
// frame: every later read fails at once, so a card pulled in the middle ends the listing without
// waiting out the retries of every frame that follows.
#include "card/FrameSource.h"
#include "ops/CardIdentity.h"
#include "ops/ReaderFrameSource.h"
#include <optional>
#include <vector>

namespace ombrel::ops {

class CardReadWatch : public FrameSource {
public:
    explicit CardReadWatch(ReaderFrameSource& card) : m_card(card) {}

    std::size_t frameSize() const override { return m_card.frameSize(); }
    [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override;
    [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override;

    bool cardGone() const { return m_cardGone; }
    // The frames whose read failed while the card was there, each once, in the order first read.
    const std::vector<int>& unreadableFrames() const { return m_unreadable; }
    // The first bytes of frame 1, once a read of it went through: what tells the card at a first
    // look.
    const std::optional<Fingerprint>& fingerprint() const { return m_fingerprint; }

private:
    ReaderFrameSource& m_card;
    bool m_cardGone = false;
    std::vector<int> m_unreadable;
    std::optional<Fingerprint> m_fingerprint;
};

} // namespace ombrel::ops
