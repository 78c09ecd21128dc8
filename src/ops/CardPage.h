#pragma once
// The page a multi-page PlayStation card shows, as far as the program can tell it. The reader
// does not report the page, so it is counted from the moves the reader confirmed since the card
// went in, the page the card showed then counting as page 1. A card is known to have pages once
// one move went through; before that nothing is told. A fast move goes as far as the card's own
// step, and a move back past the first page stops there or goes round, as the card does; neither
// is known to the program, so the count is lost then until another card goes in.
#include "ops/PageSwitch.h"
#include <optional>

namespace ombrel::ops {

class CardPageCount {
public:
    // What the count tells.
    struct Shown {
        bool known = true; // false after a fast move, or a move back past the first page
        int page = 1;      // counted from 1, when known
    };

    // A card went out or another came in: no move made on it yet.
    void cardChanged() { m_shown.reset(); }
    // The reader confirmed the move.
    void moved(const PageMove& move);
    // Nothing before the first move on this card.
    const std::optional<Shown>& shown() const { return m_shown; }
    // The page as the history records it: counted from 1, or -1 while it is not known (no move
    // made on this card yet, or the count lost).
    int recordedPage() const { return m_shown && m_shown->known ? m_shown->page : -1; }

private:
    std::optional<Shown> m_shown;
};

} // namespace ombrel::ops
