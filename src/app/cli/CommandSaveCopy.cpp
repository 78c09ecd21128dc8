#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "convert/SingleSave.h"
#include "ops/CardSaveCopy.h"
#include "ops/CardSavePaste.h"
#include "ops/SaveFileClipboard.h"
#include "res/StringTable.h"

namespace ombrel::cli {

namespace {

CardMode modeOfKind(convert::ImageKind kind) {
    return kind == convert::ImageKind::GmeDatabase ? CardMode::PlayStation : CardMode::N64;
}

// The save at a position of a database file, as a copy from the file leaves it.
int copyFromFile(CliSession& session, const std::filesystem::path& path, int position,
                 ops::SaveClipboard& clipboard) {
    const std::optional<std::vector<Byte>> file = readInput(session, path);
    if (!file)
        return kExitFailed;
    const convert::ImageKind kind = databaseKindOf(path);
    const convert::SaveResult save =
        convert::exportSave(*file, kind, position, convert::SaveForm::WithDirectory);
    if (!save.refusal.empty())
        return refuse(session, save.refusal);
    std::optional<ops::SaveClipboard> copied =
        ops::clipboardFromSaveFile(save.bytes, modeOfKind(kind));
    if (!copied)
        return refuse(session, str::format(str::kNotASaveFile, std::to_string(save.bytes.size())));
    clipboard = std::move(*copied);
    return kExitDone;
}

// The copied save into the free blocks or pages of a database file.
int pasteIntoFile(CliSession& session, const std::filesystem::path& path,
                  const ops::SaveClipboard& clipboard) {
    const std::optional<std::vector<Byte>> file = readInput(session, path);
    if (!file)
        return kExitFailed;
    const convert::SaveResult placed =
        convert::importSave(*file, databaseKindOf(path), ops::saveFileBytes(clipboard, true));
    if (!placed.refusal.empty())
        return refuse(session, placed.refusal);
    return writeOutput(session, path, placed.bytes, true);
}

} // namespace

int runSaveCopy(CliSession& session, const std::vector<std::string>& arguments) {
    const std::string& from = arguments.at(0);
    const std::string& to = arguments.at(2);
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    int target = 0; // none given: into free blocks or pages
    if (arguments.size() > 3) {
        const std::optional<int> given = positionArgument(session, arguments.at(3));
        if (!given)
            return kExitFailed;
        target = *given;
    }

    ops::SaveClipboard clipboard;
    int status = kExitDone;
    if (namesCard(from))
        status = runOnCard(session, [&](ops::OperationContext& context) {
            return ops::CopySave(context, clipboard, *position);
        });
    else
        status = copyFromFile(session, from, *position, clipboard);
    if (status != kExitDone)
        return status;

    if (namesCard(to))
        return runOnCard(session, [&](ops::OperationContext& context) {
            return ops::PasteSave(context, clipboard, target);
        });
    if (target != 0)
        return refuse(session, std::string(str::text(str::kFileSaveChangeNotYet)));
    return pasteIntoFile(session, to, clipboard);
}

} // namespace ombrel::cli
