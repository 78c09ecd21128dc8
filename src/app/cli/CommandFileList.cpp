#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "app/cli/ListingOutput.h"
#include "convert/ImageKind.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabasePath.h"
#include "ops/FileMessages.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileListing.h"
#include "ops/FileTools.h"
#include "res/StringTable.h"
#include <filesystem>
#include <ostream>

namespace ombrel::cli {

namespace {

// A file that is not of its layout's size (often a raw image under a database extension) is
// listed as the layout reads it, with a warning that names what it holds.
void warnOfForeignFile(CliSession& session, const std::filesystem::path& path) {
    const ops::ToolFile bytes = ops::readToolFile(session.files(), path);
    if (!bytes.ok())
        return;
    const convert::ImageKind kind = ops::databaseKindOfFile(path);
    const convert::Detection found = convert::detectImage(bytes.bytes, extensionOf(path));
    if (found.kind == kind)
        return;
    if (found.kind == convert::ImageKind::Unknown)
        session.err() << str::format(str::kFileListOddWarning, {path.string(), found.found});
    else
        session.err() << str::format(
            str::kFileListWarning,
            {path.string(), std::to_string(bytes.bytes.size()), convert::kindName(found.kind)});
    session.err() << '\n';
}

} // namespace

int runFileList(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = std::filesystem::absolute(arguments.at(0));
    const CardMode mode = ops::cardModeOfFile(path);
    // A card or pak image of another program (a per-game card, say) is listed as the database
    // file a backup of it would make, without notes.
    if (!db::hasDatabaseExtension(path, mode) && session.files().kind(path) == FileKind::File) {
        const ops::ImageInput image = ops::readImage(session.files(), path);
        if (image.ok() && !convert::isDatabase(image.kind)) {
            const bool ps = convert::holdsPlayStationCard(image.kind);
            const convert::Conversion made = convert::convertImage(
                image.bytes, image.kind, ops::databaseKind(ps ? CardMode::PlayStation : CardMode::N64),
                session.options().pakSlot);
            if (made.refusal.empty())
                return printListing(
                    session,
                    ops::listDatabaseBytes(made.bytes, ps ? CardMode::PlayStation : CardMode::N64,
                                           path.string()),
                    true);
        }
    }
    // The panel shows an empty file for one that is not there (a dangling or looping link
    // included) or is no regular file; the command says why, then lists it so. The listing
    // itself tells of a file that is no regular file.
    if (session.files().kind(path) == FileKind::Missing)
        ops::tellFileError(session.user(), FileError{FileProblem::NotFound, path});
    // The file panel lists the current file of the mode, so the file is made current in a
    // private copy of the settings.
    MemorySettings settings;
    ops::SelectDatabaseFile(settings, mode, path);
    const ops::Listing listing =
        ops::ListDatabaseFile(settings, session.files(), mode, session.user());
    if (db::hasDatabaseExtension(path, mode))
        warnOfForeignFile(session, path);
    return printListing(session, listing, listing.expanded);
}

} // namespace ombrel::cli
