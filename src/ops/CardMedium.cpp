#include "ops/CardMedium.h"
#include "ops/CardCheck.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

bool CardMedium::refuseFrames(std::span<const unsigned> frames) {
    const auto highest = std::ranges::max_element(frames);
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
    return here;
}

SaveMedium::PlaceRefusal CardMedium::refusePlace(const MediumPlace& recorded) {
    Fingerprint fingerprint;
    std::ranges::copy(recorded.cardFingerprint, fingerprint.begin());
    const SameCard same = SameCardCheck(m_context, fingerprint);
    if (!same.present)
        return {m_context.reader.isPlayStation() ? str::kNoCardSony : str::kNoCardN64, {}};
    if (!same.same)
        return {str::kUndeleteOtherCard, {}};
    return {};
}

} // namespace ombrel::ops
