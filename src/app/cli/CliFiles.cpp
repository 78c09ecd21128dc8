/*
 * Turns the outcomes of the file tools into terminal text and exit statuses. Failures with a text
 * to tell go through refuse, which writes it and returns the failure status, so a caller can
 * report and return in one statement.
 */
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

std::optional<std::vector<Byte>> readInput(CliSession& session, const std::filesystem::path& path) {
    ops::ToolFile file = ops::readToolFile(session.files(), path);
    if (!file.ok()) {
        refuse(session, file.error);
        return std::nullopt;
    }
    // A member of a local is not moved by a plain return, so without std::move the whole file
    // would be copied.
    return std::move(file.bytes);
}

int writeOutput(CliSession& session, const std::filesystem::path& path, ConstBytes bytes,
                bool mayReplace) {
    // An empty string means the commit succeeded; otherwise it holds the reason.
    const std::string why = ops::commitToolFile(session.files(), path, bytes, mayReplace);
    return why.empty() ? kExitDone : refuse(session, why);
}

int refuse(CliSession& session, const std::string& text) {
    session.err() << str::format(str::kCliMessage, text) << '\n';
    return kExitFailed;
}

int reportTool(CliSession& session, const ops::ToolResult& result) {
    if (!result.done)
        return result.text.empty() ? kExitFailed : refuse(session, result.text);
    // The remark stays off standard output, so redirected output holds just the result text.
    if (!result.note.empty())
        session.err() << result.note << '\n';
    session.out() << result.text << '\n';
    return kExitDone;
}

std::string extensionOf(const std::filesystem::path& path) {
    return path.extension().string();
}

} // namespace ombrel::cli
