#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "convert/SingleSave.h"
#include "ops/CardSavePaste.h"
#include "ops/FileTools.h"
#include "ops/SaveFileClipboard.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"

namespace ombrel::cli {

namespace {

// A .mcs or .note save placed on the card as a paste into free blocks or pages.
int importOntoCard(CliSession& session, ConstBytes save) {
    if (!session.connect())
        return kExitFailed;
    const CardMode mode = session.reader().CardMode();
    const std::optional<ops::SaveClipboard> clipboard = ops::clipboardFromSaveFile(save, mode);
    if (!clipboard) {
        const bool other =
            ops::clipboardFromSaveFile(save, mode == CardMode::PlayStation ? CardMode::N64
                                                                           : CardMode::PlayStation)
                .has_value();
        if (!other)
            return refuse(session, str::format(str::kNotASaveFile, std::to_string(save.size())));
        return refuse(session,
                      std::string(str::text(mode == CardMode::PlayStation ? str::kNoteOntoPsCard
                                                                          : str::kPsSaveOntoPak)));
    }
    return runOnCard(session, [&](ops::OperationContext& context) {
        return ops::PasteSave(context, *clipboard, 0);
    });
}

} // namespace

int runSaveImport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path in = arguments.at(1);
    if (namesCard(arguments.at(0))) {
        const std::optional<std::vector<Byte>> save = readInput(session, in);
        return save ? importOntoCard(session, *save) : kExitFailed;
    }
    const std::filesystem::path path = arguments.at(0);
    const ops::ToolResult result =
        ops::importSaveFile(session.files(), path, ops::databaseKindOfFile(path), in);
    return result.done ? kExitDone : refuse(session, result.text);
}

} // namespace ombrel::cli
