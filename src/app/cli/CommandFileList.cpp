#include "app/cli/CliSession.h"
#include "ops/CardListing.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileListing.h"
#include "ops/TextListing.h"
#include <filesystem>
#include <ostream>

namespace ombrel::cli {

int runFileList(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = std::filesystem::absolute(arguments.at(0));
    const CardMode mode = ops::cardModeOfFile(path);
    // The file panel lists the current file of the mode, so the file is made current in a
    // private copy of the settings.
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, mode, path);
    const ops::FileListing file =
        ops::ListDatabaseFile(settings, session.files(), mode, session.user());

    ops::TextListing listing;
    listing.addRoot(file.fileText, ops::kFileItemImagePair);
    for (const ops::FileListingEntry& entry : file.entries) {
        listing.addChild(entry.text, entry.imagePair, ops::kNoIconSlot);
        if (entry.note)
            listing.addNoteLine(*entry.note);
    }
    if (file.totals)
        listing.addTopLevel(*file.totals, ops::kFileItemImagePair);
    session.out() << listing.text();
    return file.expanded ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
