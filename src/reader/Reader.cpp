/*
 * Derives frame size, answer budget and payload view from the card mode and the link's current
 * state.
 */
#include "reader/Reader.h"
#include "reader/Protocol.h"

namespace ombrel {

using namespace protocol;

Reader::Reader(SerialLine& line, Clock& clock, std::uint32_t seed)
    : m_link(line, clock), m_random(seed) {}

std::size_t Reader::frameSize() const {
    return isPlayStation() ? kPsFrameSize : kN64FrameSize;
}

std::uint32_t Reader::FrameAnswerTimeout() const {
    std::uint32_t budget = kFrameAnswerBudgetsMs[baudSlot(m_link.BaudIndex())];
    // At baud index 2 this gives 112 ms for PlayStation and 224 ms otherwise.
    return isPlayStation() ? budget : 2 * budget;
}

ConstBytes Reader::AnswerData() const {
    const auto& buffer = m_link.ReceiveBuffer();
    return ConstBytes(buffer.data() + kAnswerDataOffset, buffer.size() - kAnswerDataOffset);
}

} // namespace ombrel
