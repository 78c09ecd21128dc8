#include "app/cli/CliFiles.h"
#include "app/cli/CliJson.h"
#include "app/cli/CliSession.h"
#include "convert/FileCheck.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runFileCheck(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const std::optional<std::vector<Byte>> file = readInput(session, path);
    if (!file)
        return kExitFailed;
    const std::vector<convert::Finding> findings =
        convert::checkDatabase(*file, databaseKindOf(path));
    if (session.options().json) {
        printJson(session.out(), findingsJson(path.string(), findings));
    } else if (findings.empty()) {
        session.out() << str::format(str::kCheckPassed, path.string()) << '\n';
    } else {
        for (const convert::Finding& finding : findings)
            session.out() << finding.text << '\n';
    }
    return findings.empty() ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
