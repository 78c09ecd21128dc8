#pragma once
// The card in the reader as a frame source for the single-save transfers: every frame read or
// written is checked on the reader's answer, and a failed one asks the user to Retry or Cancel
// (the no-card text of reads, or the writes' text that warns that Cancel spoils the card). Retry
// first makes sure the same card is back; Cancel, the reader's repeated failure answers or the
// user's Cancel request stop the transfer, and from then on every frame fails at once.
//
// The same card is told by its identity (CardIdentity: the directory frames, or the pak's pages
// 0..4), learned from the directory the transfer reads and completed before its first write, and
// kept up to date by every write there that went through. Every frame written is read back.
// The fingerprint (the first 128 bytes of frame 1) and the identity are what an Undelete keeps of
// the card.
//
// The frame start() read also stands in for the first read of frame 1 that follows (part of
// every directory read), so that it does not cross the line twice: as long as nothing has been
// written and every transfer since went through at its first try, the card is the one it was
// read from and frame 1 is as it was.
#include "card/FrameSource.h"
#include "ops/FrameCheck.h"
#include "ops/TransferOutcome.h"
#include <vector>

namespace ombrel::ops {

class CheckedCard : public FrameSource {
public:
    explicit CheckedCard(OperationContext& context);

    // Reads the fingerprint of the card in the reader. False when no card could be read; the
    // user has been told why.
    [[nodiscard]] bool start();

    std::size_t frameSize() const override;
    [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override;
    [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override;

    // A frame was not transferred and the transfer is to stop.
    bool stopped() const { return m_stopped; }
    // After a stop, makes the card usable again for putting back what the transfer wrote, when
    // the card it began on is still in the reader (told by its identity, nothing asked) and no
    // Cancel was asked for. False otherwise; the card stays stopped.
    [[nodiscard]] bool resume();
    // Something has been written to the card.
    bool written() const { return m_written; }
    // How a transfer that went as far as it could ended: done, or stopped at a frame.
    TransferOutcome outcome() const {
        return {m_stopped ? TransferResult::Stopped : TransferResult::Done, 0, m_written, {}};
    }
    const Fingerprint& fingerprint() const { return m_fingerprint; }
    // What tells the card apart, as known now.
    const CardIdentity& identity() const { return m_identity; }
    // Learns frames the card in the reader was just checked to hold (frame f at f; empty ones
    // are skipped), so that they are not read again before the first write.
    void know(const std::vector<std::vector<Byte>>& frames);

private:
    bool stop();

    OperationContext& m_context;
    CardIdentity m_identity;
    Fingerprint m_fingerprint{};
    std::vector<Byte> m_startFrame; // frame 1 as start() read it, until used or out of date
    FrameCheck m_check;
    bool m_stopped = false;
    bool m_written = false;
};

// Whether a card answers, and whether it is the card the identity knows. While another card
// answers, the user is asked to insert the same card (Retry) or to give up (Cancel).
struct SameCard {
    bool present = false;
    bool same = false;
};
SameCard SameCardCheck(OperationContext& context, const CardIdentity& identity);

} // namespace ombrel::ops
