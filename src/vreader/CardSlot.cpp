/*
 * Holds at most one card and copies fixed-size frames to and from the current page of its image.
 * Frame numbers count from the start of that page, so after movePage the same number reaches other
 * bytes. Inserting or taking a card goes back to page 0, which keeps the page number valid for the
 * next card.
 */
#include "vreader/CardSlot.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include <algorithm>

namespace ombrel::vreader {

void CardSlot::insert(CardImage image) {
    m_card = std::move(image);
    m_page = 0;
}

std::optional<CardImage> CardSlot::take() {
    // Moving from an optional leaves it engaged, so the reset below is what empties the slot.
    std::optional<CardImage> card = std::move(m_card);
    m_card.reset();
    m_page = 0;
    return card;
}

ReaderKind CardSlot::kind() const {
    // An empty slot counts as PlayStation, so frameSize and frameCount still have an answer.
    return m_card ? m_card->kind : ReaderKind::PlayStation;
}

std::vector<Byte> CardSlot::image() const {
    return m_card ? m_card->bytes : std::vector<Byte>{};
}

std::size_t CardSlot::frameSize() const {
    return kind() == ReaderKind::N64 ? n64::kPageSize : ps::kFrameSize;
}

unsigned CardSlot::frameCount() const {
    return kind() == ReaderKind::N64 ? unsigned(n64::kPageCount) : unsigned(ps::kFrameCount);
}

int CardSlot::pageCount() const {
    if (!m_card)
        return 0;
    return kind() == ReaderKind::N64 ? 1 : int(m_card->bytes.size() / ps::kCardSize);
}

std::size_t CardSlot::frameOffset(unsigned frame) const {
    // With 1024 frames of 128 bytes to a page, frame 3 of page 2 starts at 2 * 131072 + 384 =
    // 262528.
    const std::size_t pageBytes = frameSize() * frameCount();
    return pageBytes * std::size_t(m_page) + frameSize() * frame;
}

bool CardSlot::readFrame(unsigned frame, Bytes out) const {
    if (!m_card || frame >= frameCount() || out.size() < frameSize())
        return false;
    const auto from = m_card->bytes.begin() + std::ptrdiff_t(frameOffset(frame));
    std::copy_n(from, frameSize(), out.begin());
    return true;
}

bool CardSlot::writeFrame(unsigned frame, ConstBytes data) {
    if (!m_card || frame >= frameCount() || data.size() < frameSize())
        return false;
    const auto to = m_card->bytes.begin() + std::ptrdiff_t(frameOffset(frame));
    std::copy_n(data.begin(), frameSize(), to);
    return true;
}

void CardSlot::movePage(PageMove move, int count) {
    int target = m_page;
    switch (move) {
    case PageMove::Forward:
        target += count;
        break;
    case PageMove::Backward:
        target -= count;
        break;
    case PageMove::FastForward:
        target += kFastPageStep;
        break;
    case PageMove::FastBackward:
        target -= kFastPageStep;
        break;
    }
    // From page 2 of a 5-page card, FastForward aims at 12 and stops at 4. The inner max keeps the
    // upper bound at 0 for an empty slot, as std::clamp needs bounds in order.
    m_page = std::clamp(target, 0, std::max(pageCount() - 1, 0));
}

} // namespace ombrel::vreader
