/*
 * Checks a database file and reports the result as JSON or as plain lines, with the exit status
 * telling whether findings exist. An error in the report ends the command before either form is
 * printed.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliJson.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runFileCheck(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const ops::CheckReport report =
        ops::checkDatabaseFile(session.files(), path, ops::databaseKindOfFile(path));
    if (!report.error.empty())
        return refuse(session, report.error);
    const std::vector<convert::Finding>& findings = report.findings;
    if (session.options().json) {
        printJson(session.out(), findingsJson(path.string(), findings, report.notes));
    } else {
        // The passed line can be followed by notes, since those do not count as findings.
        if (findings.empty())
            session.out() << str::format(str::kCheckPassed, path.string()) << '\n';
        for (const convert::Finding& finding : findings)
            session.out() << finding.text << '\n';
        for (const convert::Finding& note : report.notes)
            session.out() << note.text << '\n';
    }
    // Both output forms share this status: one finding gives 1, while notes alone give 0.
    return findings.empty() ? kExitDone : kExitFailed;
}

} // namespace ombrel::cli
