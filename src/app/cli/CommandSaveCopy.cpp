/*
 * Copies a save from one medium to another, each a file or the card, by way of a clipboard that
 * lives for this one command. Both positions are parsed before either medium is opened, so a bad
 * target position fails before the source is read.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "ops/SaveCopy.h"
#include "ops/SavePaste.h"

namespace ombrel::cli {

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
    const int copied =
        runOnMedium(session, from, [&](ops::SaveMedium& medium, UserInteraction& user) {
            return ops::CopySave(medium, user, clipboard, *position);
        });
    // Without this return a failed copy would go on to paste from a clipboard that never got its
    // save.
    if (copied != kExitDone)
        return copied;

    return runOnMedium(session, to, [&](ops::SaveMedium& medium, UserInteraction& user) {
        return ops::PasteSave(medium, user, clipboard, target);
    });
}

} // namespace ombrel::cli
