#include "app/cli/CliSession.h"
#include "ops/CardRefresh.h"
#include "ops/TextListing.h"
#include <ostream>

namespace ombrel::cli {

int runList(CliSession& session, const std::vector<std::string>&) {
    // Without a reader the refresh lists nothing, as the card panel does; the search has told
    // the user already.
    session.connect();
    ops::TextListing listing;
    ops::CardRefresh refresh(session.reader(), session.user(), listing);
    refresh.Refresh(1, 1);
    session.out() << listing.text();
    return refresh.cardListed() ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
