#include "app/cli/CliOptions.h"
#include <string_view>

namespace ombrel::cli {

namespace {

// The value of "--name=value" when arg starts with prefix "--name=".
std::optional<std::string> valueAfter(const std::string& arg, std::string_view prefix) {
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return arg.substr(prefix.size());
}

// A pak slot 1..4 from its text.
std::optional<int> pakSlotOf(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '4')
        return std::nullopt;
    return text[0] - '0';
}

} // namespace

std::optional<std::string> parseOptions(const std::vector<std::string>& args, CliOptions& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            if (options.command.empty())
                options.command = arg;
            else
                options.arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--port") {
            if (i + 1 >= args.size())
                return "--port needs a device";
            options.ports.push_back(args[++i]);
        } else if (auto port = valueAfter(arg, "--port=")) {
            options.ports.push_back(*port);
        } else if (arg == "--virtual") {
            options.virtualReader = true;
        } else if (auto image = valueAfter(arg, "--virtual=")) {
            if (image->empty())
                return "--virtual= needs an image file";
            options.virtualReader = true;
            options.virtualImage = *image;
        } else if (arg == "--yes" || arg == "-y") {
            options.assumeYes = true;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--four-paks") {
            options.fourPaks = true;
        } else if (arg == "--pak" || arg.rfind("--pak=", 0) == 0) {
            std::optional<std::string> value = valueAfter(arg, "--pak=");
            if (!value && i + 1 < args.size())
                value = args[++i];
            std::optional<int> slot = value ? pakSlotOf(*value) : std::nullopt;
            if (!slot)
                return "--pak needs a pak number 1 to 4";
            options.pakSlot = *slot;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

} // namespace ombrel::cli
