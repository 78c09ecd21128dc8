#include "ops/CardPage.h"

namespace ombrel::ops {

void CardPageCount::moved(const PageMove& move) {
    Shown shown = m_shown.value_or(Shown{});
    if (move.kind == PageMoveKind::Forward)
        shown.page += move.count;
    else if (move.kind == PageMoveKind::Backward)
        shown.page -= move.count;
    // A fast move's step is the card's own; a move back past the first page stops there or goes
    // round to the last, as the card does.
    if (move.kind != PageMoveKind::Forward && move.kind != PageMoveKind::Backward)
        shown.known = false;
    if (shown.page < 1) {
        shown.page = 1;
        shown.known = false;
    }
    m_shown = shown;
}

} // namespace ombrel::ops
