#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "convert/SingleSave.h"
#include "ops/CardSaveCopy.h"
#include "ops/FileTools.h"
#include "ops/SaveFileClipboard.h"

namespace ombrel::cli {

namespace {

// The save at a position of the card, copied as a copy onto the clipboard does.
int exportFromCard(CliSession& session, int position, const std::filesystem::path& out) {
    ops::SaveClipboard clipboard;
    const int status = runOnCard(session, [&](ops::OperationContext& context) {
        return ops::CopySave(context, clipboard, position);
    });
    if (status != kExitDone)
        return status;
    const convert::ImageKind kind = clipboard.mode == CardMode::PlayStation
                                        ? convert::ImageKind::GmeDatabase
                                        : convert::ImageKind::N64Database;
    const bool withDirectory =
        convert::saveFormFor(extensionOf(out), kind) == convert::SaveForm::WithDirectory;
    return writeOutput(session, out, ops::saveFileBytes(clipboard, withDirectory),
                       session.options().assumeYes);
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
