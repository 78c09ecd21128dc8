#include "app/cli/CliSession.h"
#include "app/cli/ListingOutput.h"
#include "ops/CardRefresh.h"

namespace ombrel::cli {

int runList(CliSession& session, const std::vector<std::string>&) {
    // Without a reader the refresh lists nothing, as the card panel does; the search has told
    // the user already.
    session.connect();
    ops::CardRefresh refresh(session.reader(), session.user());
    refresh.Refresh();
    return printListing(session, refresh.listing(), refresh.cardListed());
}

} // namespace ombrel::cli
