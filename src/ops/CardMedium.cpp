/*
 * Answers what a change to the card, or its later undoing, must settle before writing: whether its
 * frames lie within the card, and whether the card in the reader is still the recorded one.
 * place() makes the record that refusePlace() compares.
 */
#include "ops/CardMedium.h"
#include "card/PsLayout.h"
#include "ops/CardCheck.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

bool CardMedium::refuseFrames(std::span<const unsigned> frames) {
    const auto highest = std::ranges::max_element(frames);
    // The highest frame stands for all of them; an empty list or a pak refuses nothing here.
    return highest != frames.end() && mode() == CardMode::PlayStation &&
           refuseBeyondCapacity(m_context, *highest);
}

int CardMedium::deleteQuestion() const {
    return str::kDeleteOnCardQuestion;
}

MediumPlace CardMedium::place() const {
    MediumPlace here;
    here.side = Side::Card;
    here.mode = mode();
    std::ranges::copy(m_card.fingerprint(), here.cardFingerprint.begin());
    here.cardFrames = m_card.identity().known();
    return here;
}

SaveMedium::PlaceRefusal CardMedium::refusePlace(const MediumPlace& recorded) {
    // The card as the change left it: by every frame of its identity that was kept, frame 1
    // first, or by the fingerprint alone.
    CardIdentity identity(mode());
    identity.learn(ps::kFingerprintFrame, recorded.cardFingerprint);
    for (unsigned f = 0; f < recorded.cardFrames.size(); ++f)
        if (!recorded.cardFrames[f].empty())
            identity.learn(f, recorded.cardFrames[f]);
    const SameCard same = SameCardCheck(m_context, identity);
    // Asked before same, so that an empty reader is not reported as another card.
    if (!same.present)
        return {m_context.reader.isPlayStation() ? str::kNoCardSony : str::kNoCardN64, {}};
    if (!same.same)
        return {str::kUndeleteOtherCard, {}};
    // Reached only after a match: a refusal leaves m_card without the recorded frames.
    m_card.know(recorded.cardFrames);
    return {};
}

} // namespace ombrel::ops
