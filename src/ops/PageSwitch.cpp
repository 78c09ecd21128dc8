/*
 * Turns a menu command id or a typed page count into a page move, decides when the page commands
 * may be chosen, and carries a move out on the reader. A move comes from pageMoveOfCommand, or
 * from jumpPageCount followed by jumpMove, and then goes to changePage with the multi-page flag.
 * Nothing is kept between calls; input that gives no move yields an empty optional, and only
 * changePage talks to the user.
 */
#include "ops/PageSwitch.h"
#include "reader/Protocol.h"
#include "res/StringTable.h"
#include <cctype>

namespace ombrel::ops {

std::optional<PageMove> pageMoveOfCommand(int commandId) {
    switch (commandId) {
    case str::kCmdNextPage:
        return PageMove{PageMoveKind::Forward, 1};
    case str::kCmdPreviousPage:
        return PageMove{PageMoveKind::Backward, 1};
    case str::kCmdFastForward:
        return PageMove{PageMoveKind::FastForward, 0};
    case str::kCmdFastBackward:
        return PageMove{PageMoveKind::FastBackward, 0};
    default:
        return std::nullopt;
    }
}

PageMove jumpMove(bool forward, int pages) {
    return PageMove{forward ? PageMoveKind::Forward : PageMoveKind::Backward, pages};
}

std::optional<int> jumpPageCount(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value never passes 649 and a long run of digits cannot
        // overflow: "640" goes 6, 64, 640 and is refused, while "064" gives 64.
        if (value > kJumpPagesMax)
            return std::nullopt;
    }
    if (value < kJumpPagesMin)
        return std::nullopt;
    return value;
}

bool pageMoveEnabled(CardMode mode, Byte status) {
    return mode == CardMode::PlayStation && status == protocol::kStatusReady;
}

bool multiPageItemEnabled(CardMode mode) {
    return mode == CardMode::PlayStation;
}

bool changePage(Reader& reader, UserInteraction& user, PageMove move, bool multiPageSetting) {
    user.setBusyCursor(true);
    const Byte answer = reader.ChangePage(move.kind, Byte(move.count), multiPageSetting);
    // Ended before the failure message, so that the box does not open under a busy cursor.
    user.setBusyCursor(false);
    if (answer != protocol::kNoAnswer)
        return true;
    user.showMessage(Message{std::string(str::text(str::kProgramTitle)),
                             std::string(str::text(str::kChangePageFailed)), Buttons::Ok,
                             MessageIcon::Error});
    return false;
}

} // namespace ombrel::ops
