#pragma once
// How the tool prints a listing: its text form on standard output, every frame or page that could
// not be read named on standard error.
#include "ops/Listing.h"
#include <ostream>

namespace ombrel::cli {

class CliSession;

// Prints the listing to out (its text form, or with json its JSON document) and its unreadable
// frames to err. Returns the exit status: done when
// the contents were listed and every frame was read, failed otherwise.
int printListing(std::ostream& out, std::ostream& err, const ops::Listing& listing, bool listed,
                 bool json = false);
int printListing(CliSession& session, const ops::Listing& listing, bool listed);

} // namespace ombrel::cli
