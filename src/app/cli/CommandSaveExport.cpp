/*
 * Writes one save out to a file, taken either from the card in the reader or from a card file. The
 * first argument decides the route: the card goes through exportFromCard and a SaveMedium, a file
 * goes straight to exportSaveFile.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/CardSaveExport.h"
#include "ops/FileTools.h"

namespace ombrel::cli {

namespace {

// The save at a position of the card, read as Copy reads it and written to out.
int exportFromCard(CliSession& session, int position, const std::filesystem::path& out) {
    // Filled inside the lambda and read again after it, as runOnCard returns only an exit status
    // and the refusal text would be lost.
    ops::CardSaveExport exported;
    const ops::ExistingFile existing =
        session.options().assumeYes ? ops::ExistingFile::Replace : ops::ExistingFile::Refuse;
    const int status = runOnCard(session, [&](ops::SaveMedium& card, UserInteraction& user) {
        exported = ops::ExportSave(card, user, session.files(), position, out, existing);
        return exported.outcome;
    });
    if (status != kExitDone)
        return status;
    // The card part can succeed while the file part is refused, so a status of done still needs
    // this second look.
    return exported.fileRefusal.empty() ? kExitDone : refuse(session, exported.fileRefusal);
}

} // namespace

int runSaveExport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path out = arguments.at(2);
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    if (namesCard(arguments.at(0)))
        return exportFromCard(session, *position, out);
    const std::filesystem::path path = arguments.at(0);
    const ops::ToolResult result =
        ops::exportSaveFile(session.files(), path, ops::databaseKindOfFile(path), *position, out,
                            session.options().assumeYes);
    return result.done ? kExitDone : refuse(session, result.text);
}

} // namespace ombrel::cli
