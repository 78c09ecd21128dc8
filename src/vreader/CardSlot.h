#pragma once
// The card in the virtual reader: its whole image, the page the reader sees of a multi-page
// PlayStation card, and frame access within that page.
#include "vreader/CardImageFormat.h"
#include <optional>

namespace ombrel::vreader {

// How ChangePage moves: forward or backward by its count, or fast by a fixed step.
enum class PageMove { Forward = 0, Backward = 1, FastForward = 2, FastBackward = 3 };
inline constexpr int kFastPageStep = 10;

class CardSlot {
public:
    void insert(CardImage image);
    // Takes the card out and hands its image back (nothing when the slot was empty).
    std::optional<CardImage> take();
    bool hasCard() const { return m_card.has_value(); }
    ReaderKind kind() const;
    std::vector<Byte> image() const;

    std::size_t frameSize() const;
    unsigned frameCount() const; // frames of one page
    // False (nothing copied) when the slot is empty or the frame lies off the page.
    bool readFrame(unsigned frame, Bytes out) const;
    bool writeFrame(unsigned frame, ConstBytes data);

    int currentPage() const { return m_page; }
    int pageCount() const;
    // Moves within the card's pages; moves past the first or last page stop there.
    void movePage(PageMove move, int count);

private:
    std::size_t frameOffset(unsigned frame) const;

    std::optional<CardImage> m_card;
    int m_page = 0;
};

} // namespace ombrel::vreader
