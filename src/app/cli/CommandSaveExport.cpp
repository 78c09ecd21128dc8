#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "ops/FileTools.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>

namespace ombrel::cli {

namespace {

std::optional<int> positionOf(const std::string& text) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(text);
}

} // namespace

int runSaveExport(CliSession& session, const std::vector<std::string>& arguments) {
    const std::filesystem::path path = arguments.at(0);
    const std::filesystem::path out = arguments.at(2);
    const std::optional<int> position = positionOf(arguments.at(1));
    if (!position)
        return refuse(session, str::format(str::kBadPosition, arguments.at(1)));
    const ops::ToolResult result =
        ops::exportSaveFile(session.files(), path, ops::databaseKindOfFile(path), *position, out,
                            session.options().assumeYes);
    return result.done ? kExitDone : refuse(session, result.text);
}

} // namespace ombrel::cli
