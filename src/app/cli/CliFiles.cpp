#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "convert/ForeignLayouts.h"
#include "dbfile/FileErrorText.h"
#include "ops/DatabaseFileChoice.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

std::size_t maxInputSize() {
    return convert::kCombinedSize;
}

std::optional<std::vector<Byte>> readInput(CliSession& session, const std::filesystem::path& path) {
    FileBytes file = session.files().read(path, maxInputSize());
    if (!file.ok()) {
        refuse(session, db::fileErrorText(*file.error));
        return std::nullopt;
    }
    return std::move(file.bytes);
}

int writeOutput(CliSession& session, const std::filesystem::path& path, ConstBytes bytes,
                bool mayReplace) {
    if (!mayReplace && session.files().kind(path) != FileKind::Missing)
        return refuse(session, str::format(str::kOutputExists, path.string()));
    if (std::optional<FileError> error = session.files().commit(path, bytes))
        return refuse(session, db::fileErrorText(*error));
    return kExitDone;
}

int refuse(CliSession& session, const std::string& text) {
    session.err() << "ombrel-cli: " << text << '\n';
    return kExitFailed;
}

std::string extensionOf(const std::filesystem::path& path) {
    return path.extension().string();
}

convert::ImageKind databaseKindOf(const std::filesystem::path& path) {
    return ops::cardModeOfFile(path) == CardMode::PlayStation ? convert::ImageKind::GmeDatabase
                                                              : convert::ImageKind::N64Database;
}

} // namespace ombrel::cli
