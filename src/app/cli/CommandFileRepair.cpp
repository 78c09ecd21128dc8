#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "convert/FileCheck.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runFileRepair(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const std::optional<std::vector<Byte>> file = readInput(session, path);
    if (!file)
        return kExitFailed;
    const convert::RepairResult repair = convert::repairDatabase(*file, databaseKindOf(path));
    if (!repair.unrepairable.empty()) {
        session.err() << str::format(str::kRepairRefused, path.string()) << '\n';
        for (const convert::Finding& finding : repair.unrepairable)
            session.err() << "  " << finding.text << '\n';
        return kExitFailed;
    }
    if (repair.repaired == 0) {
        session.out() << str::format(str::kNothingToRepair, path.string()) << '\n';
        return kExitDone;
    }
    const Message question{
        std::string(str::text(str::kProgramTitle)),
        str::format(str::kRepairQuestion, {path.string(), std::to_string(repair.repaired)}),
        Buttons::YesNo, MessageIcon::Question};
    if (session.user().showMessage(question) != Answer::Yes)
        return kExitFailed;
    if (int status = writeOutput(session, path, repair.bytes, true); status != kExitDone)
        return status;
    session.out() << str::format(str::kRepaired, {path.string(), std::to_string(repair.repaired)})
                  << '\n';
    return kExitDone;
}

} // namespace ombrel::cli
