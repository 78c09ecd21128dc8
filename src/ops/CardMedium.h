#pragma once
// The card in the reader as a save medium: every frame goes over the reader, checked on its
// answer with Retry/Cancel (CheckedCard). Its tables come from its directory frames, it shows
// the progress of a transfer, needs no commit, and an overwritten save's leftover blocks are
// marked deleted with their links kept.
#include "ops/CheckedCard.h"
#include "ops/SaveMedium.h"

namespace ombrel::ops {

class CardMedium : public SaveMedium {
public:
    explicit CardMedium(OperationContext& context)
        : m_context(context), m_card(context), m_tap(*this) {}

    Side side() const override { return Side::Card; }
    CardMode mode() const override { return m_context.reader.CardMode(); }
    [[nodiscard]] bool open() override { return m_card.start(); }
    FrameSource& frames() override { return m_tap; }
    bool stopped() const override { return m_card.stopped(); }
    [[nodiscard]] bool resumeToPutBack() override { return m_card.resume(); }
    [[nodiscard]] bool commit(ChangeKind) override { return !m_card.stopped(); }
    bool changed() const override { return m_card.written(); }
    Leftovers leftovers() const override { return Leftovers::MarkDeleted; }
    bool showsProgress() const override { return true; }
    int deleteQuestion() const override;
    MediumPlace place() const override;
    PlaceRefusal refusePlace(const MediumPlace& recorded) override;
    bool refuseFrames(std::span<const unsigned> frames) override;

private:
    // The checked card, telling the journal of every frame written that went through.
    class WriteTap : public FrameSource {
    public:
        explicit WriteTap(CardMedium& medium) : m_medium(medium) {}
        std::size_t frameSize() const override { return m_medium.m_card.frameSize(); }
        [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override {
            return m_medium.m_card.readFrame(frame, out);
        }
        [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override {
            const bool written = m_medium.m_card.writeFrame(frame, data);
            if (written && m_medium.journal())
                m_medium.journal()->frameWritten(frame, data);
            return written;
        }

    private:
        CardMedium& m_medium;
    };

    OperationContext& m_context;
    CheckedCard m_card;
    WriteTap m_tap;
};

} // namespace ombrel::ops
