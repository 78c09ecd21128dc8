/*
 * Repairs a database file in two stages: a plan is made first, and it is committed only after the
 * user agrees. Each earlier outcome ends the command before the commit, whether it is an error, an
 * unrepairable finding, nothing to repair or a declined question.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runFileRepair(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const ops::RepairPlan repair =
        ops::planRepair(session.files(), path, ops::databaseKindOfFile(path));
    if (!repair.error.empty())
        return refuse(session, repair.error);
    // One unrepairable finding stops the whole repair, even when others could be mended, so a file
    // is not left partly repaired.
    if (!repair.unrepairable.empty()) {
        session.err() << str::format(str::kRepairRefused, path.string()) << '\n';
        for (const convert::Finding& finding : repair.unrepairable)
            session.err() << "  " << finding.text << '\n';
        return kExitFailed;
    }
    // Nothing to do counts as success, so running the command on a consistent file gives status 0.
    if (repair.repaired == 0) {
        session.out() << str::format(str::kNothingToRepair, path.string()) << '\n';
        return kExitDone;
    }
    const Message question{
        std::string(str::text(str::kProgramTitle)),
        str::format(str::kRepairQuestion, {path.string(), std::to_string(repair.repaired)}),
        Buttons::YesNo, MessageIcon::Question};
    // Any answer other than Yes leaves the plan uncommitted and returns the failure status.
    if (session.user().showMessage(question) != Answer::Yes)
        return kExitFailed;
    const ops::ToolResult result = ops::commitRepair(session.files(), path, repair);
    if (!result.done)
        return refuse(session, result.text);
    session.out() << result.text << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
