#include "app/cli/CliSession.h"
#include "app/cli/ListingOutput.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileListing.h"
#include <filesystem>

namespace ombrel::cli {

int runFileList(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = std::filesystem::absolute(arguments.at(0));
    const CardMode mode = ops::cardModeOfFile(path);
    // The file panel lists the current file of the mode, so the file is made current in a
    // private copy of the settings.
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, mode, path);
    const ops::Listing listing =
        ops::ListDatabaseFile(settings, session.files(), mode, session.user());
    return printListing(session, listing, listing.expanded);
}

} // namespace ombrel::cli
