/*
 * Prints a listing as text or JSON, then names each unreadable frame on the error stream, so that
 * output sent to a file or another program holds the listing alone.
 */
#include "app/cli/ListingOutput.h"
#include "app/cli/CliJson.h"
#include "app/cli/CliSession.h"
#include "card/PsLayout.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"

namespace ombrel::cli {

int printListing(std::ostream& out, std::ostream& err, const ops::Listing& listing, bool listed,
                 bool json) {
    if (json)
        printJson(out, listingJson(listing));
    else
        out << ops::listingText(listing, true);
    for (int frame : listing.unreadableFrames) {
        // The mode is tested first, as a low N64 page number would otherwise pass for a directory
        // frame. On other cards the frames below kFramesPerBlock form the first block, which holds
        // the directory.
        const int line = listing.mode == CardMode::N64      ? str::kUnreadablePageLine
                         : frame < int(ps::kFramesPerBlock) ? str::kUnreadableDirectoryFrameLine
                                                            : str::kUnreadableFrameLine;
        err << str::format(str::kCliMessage, str::format(line, std::to_string(frame))) << '\n';
    }
    return listed && listing.unreadableFrames.empty() ? kExitDone : kExitFailed;
}

int printListing(CliSession& session, const ops::Listing& listing, bool listed) {
    return printListing(session.out(), session.err(), listing, listed, session.options().json);
}

} // namespace ombrel::cli
