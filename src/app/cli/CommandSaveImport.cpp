/*
 * Puts a save file into a card file or onto the card in the reader, chosen by the first argument.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/CardSaveImport.h"
#include "ops/FileTools.h"

namespace ombrel::cli {

int runSaveImport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path in = arguments.at(1);
    if (namesCard(arguments.at(0))) {
        // The file is read before the card is opened, so one that cannot be read fails without any
        // work on the card. The bytes outlive the lambda that captures them by reference.
        const std::optional<std::vector<Byte>> save = readInput(session, in);
        if (!save)
            return kExitFailed;
        return runOnMedium(
            session, arguments.at(0), [&](ops::SaveMedium& card, UserInteraction& user) {
                return ops::ImportSaveOntoCard(card, user, *save, in.filename().string());
            });
    }
    const std::filesystem::path path = arguments.at(0);
    const ops::ToolResult result =
        ops::importSaveFile(session.files(), path, ops::databaseKindOfFile(path), in);
    return result.done ? kExitDone : refuse(session, result.text);
}

} // namespace ombrel::cli
