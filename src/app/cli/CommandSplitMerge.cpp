/*
 * Splits a card or card file into a folder of cards, and merges several files into one. Both
 * commands gather their input first, then hand it to one call that writes, and reportTool makes
 * the exit status from its result.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSaves.h"
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "ops/PerGameCards.h"
#include "res/CliTexts.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"

namespace ombrel::cli {

int runSplit(CliSession& session, const std::vector<std::string>& arguments) {
    // The layout is checked ahead of everything else, so an unknown name is told before a reader
    // is connected or a file read.
    const std::optional<convert::SplitLayout> layout =
        convert::splitLayoutNamed(session.options().layout);
    if (!layout)
        return usageError(session.err(),
                          str::format(str::kSplitUnknownLayout,
                                      {session.options().layout, convert::splitLayoutNames()}));
    // The two routes fail differently: a card that was not read leaves this empty, while a file
    // always sets it and tells its trouble in refusal.
    std::optional<ops::SplitSource> source;
    if (namesCard(arguments.at(0))) {
        if (!session.connect())
            return kExitFailed;
        ops::runOperation(session.reader(), session.user(), [&](ops::OperationContext& context) {
            source = ops::ReadCardForSplit(context);
        });
        if (!source)
            return kExitFailed;
    } else {
        source =
            ops::splitSourceOfFile(session.files(), arguments.at(0), session.options().pakSlot);
        if (!source->ok())
            return refuse(session, source->refusal);
    }
    return reportTool(session, ops::splitIntoFolder(session.files(), session.user(), *source,
                                                arguments.at(1), *layout));
}

int runMerge(CliSession& session, const std::vector<std::string>& arguments) {
    // The list of inputs is open-ended, so the command checks the count itself. "merge out a b"
    // has three arguments and merges a and b into out; "merge out" alone is a usage error.
    if (arguments.size() < 2)
        return usageError(session.err(), str::text(str::kMergeUsage));
    const std::vector<std::filesystem::path> inputs(arguments.begin() + 1, arguments.end());
    return reportTool(session, ops::mergeIntoFile(session.files(), session.user(), inputs,
                                              arguments.at(0), session.options().pakSlot));
}

} // namespace ombrel::cli
