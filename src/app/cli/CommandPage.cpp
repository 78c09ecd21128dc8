/*
 * Moves a PlayStation card to another page and lists what the card then holds. pageMoveOf turns
 * the arguments into a move before the reader is touched, so a mistyped command costs no
 * connection. runPage then checks the kind of card and its status, makes the move and refreshes
 * the listing; the first check that fails ends the command.
 */
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "app/cli/ListingOutput.h"
#include "ops/CardRefresh.h"
#include "ops/PageSwitch.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

namespace {

// The move a page command's arguments name: next, previous, fast-forward, fast-backward, or
// jump N with N from -64 to 64 and not 0, a negative N moving backward.
std::optional<ops::PageMove> pageMoveOf(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return std::nullopt;
    const std::string& name = arguments[0];
    if (name == "jump") {
        if (arguments.size() != 2)
            return std::nullopt;
        std::string_view count = arguments[1];
        // The sign is taken off here and kept as the direction: "-5" becomes backward with the
        // count "5", and jumpMove gets false and 5. A second sign, as in "--5", a plus sign or a
        // lone "-" fails the digit test below.
        const bool backward = !count.empty() && count.front() == '-';
        if (backward)
            count.remove_prefix(1);
        // The sign stands right before the digits.
        if (count.empty() || count.front() < '0' || count.front() > '9')
            return std::nullopt;
        const std::optional<int> pages = ops::jumpPageCount(count);
        if (!pages)
            return std::nullopt;
        return ops::jumpMove(!backward, *pages);
    }
    // From here on the names stand alone: "next 2" is a usage error, not two moves.
    if (arguments.size() != 1)
        return std::nullopt;
    if (name == "next")
        return ops::pageMoveOfCommand(str::kCmdNextPage);
    if (name == "previous")
        return ops::pageMoveOfCommand(str::kCmdPreviousPage);
    if (name == "fast-forward")
        return ops::pageMoveOfCommand(str::kCmdFastForward);
    if (name == "fast-backward")
        return ops::pageMoveOfCommand(str::kCmdFastBackward);
    return std::nullopt;
}

} // namespace

int runPage(CliSession& session, const std::vector<std::string>& arguments) {
    const std::optional<ops::PageMove> move = pageMoveOf(arguments);
    if (!move)
        return usageError(session.err(), str::text(str::kPageUsage));
    if (!session.connect())
        return kExitFailed;
    Reader& reader = session.reader();
    // The window offers the moves only for a PlayStation card that answers "ready".
    if (!reader.isPlayStation()) {
        session.err() << str::format(str::kCliMessage, str::text(str::kPageNoPagesOnPak)) << '\n';
        return kExitFailed;
    }
    // The status is read once, so the text shown on refusal belongs to the same answer that was
    // tested.
    if (const Byte status = reader.GetStatus(); !ops::pageMoveEnabled(reader.CardMode(), status)) {
        session.err() << str::statusText(status) << '\n';
        return kExitFailed;
    }
    const bool multiPage = ops::multiPageSettingOf(session.settings());
    if (!ops::changePage(reader, session.user(), *move, multiPage))
        return kExitFailed;
    // The refresh has to follow the move, as the listing should show the new page. The exit status
    // then depends on that listing too: a move that was made still ends in failure if the card
    // cannot be read fully.
    ops::CardRefresh refresh(reader, session.user());
    refresh.Refresh();
    return printListing(session, refresh.listing(), refresh.cardListed());
}

} // namespace ombrel::cli
