/*
 * Copies one save between card and database file, in any pairing, by way of a clipboard that lives
 * for this call. The first half fills the clipboard from the source and the second pastes it into
 * the destination. A failure in the first half returns before the destination is pasted into.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/CardSaveCopy.h"
#include "ops/CardSavePaste.h"
#include "ops/CopyFromFile.h"
#include "ops/PasteIntoFile.h"

namespace ombrel::cli {

int runSaveCopy(CliSession& session, const std::vector<std::string>& arguments) {
    const std::string& from = arguments.at(0);
    const std::string& to = arguments.at(2);
    // Both positions are parsed before the source is read, so a bad target does not cost a card
    // read first.
    const std::optional<int> position = positionArgument(session, arguments.at(1));
    if (!position)
        return kExitFailed;
    int target = 0; // none given: into free blocks or pages
    // The fourth argument may be left out, and at(3) would throw then, so the count is tested
    // first.
    if (arguments.size() > 3) {
        const std::optional<int> given = positionArgument(session, arguments.at(3));
        if (!given)
            return kExitFailed;
        target = *given;
    }

    ops::SaveClipboard clipboard;
    if (namesCard(from)) {
        const int status = runOnCard(session, [&](ops::OperationContext& context) {
            return ops::CopySave(context, clipboard, *position);
        });
        if (status != kExitDone)
            return status;
    } else if (ops::CopyFromFile(fileSide(session, from), *position, clipboard) !=
               ops::CopyResult::Copied) {
        return kExitFailed;
    }

    if (namesCard(to))
        return runOnCard(session, [&](ops::OperationContext& context) {
            return ops::PasteSave(context, clipboard, target);
        });
    return ops::PasteIntoFile(fileSide(session, to), target, clipboard) == ops::PasteResult::Pasted
               ? kExitDone
               : kExitFailed;
}

} // namespace ombrel::cli
