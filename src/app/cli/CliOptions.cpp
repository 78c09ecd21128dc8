#include "app/cli/CliOptions.h"

namespace ombrel::cli {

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
        } else if (arg.rfind("--port=", 0) == 0) {
            options.ports.push_back(arg.substr(7));
        } else if (arg == "--virtual") {
            options.virtualReader = true;
        } else if (arg.rfind("--virtual=", 0) == 0) {
            options.virtualReader = true;
            options.virtualImage = arg.substr(10);
            if (options.virtualImage.empty())
                return "--virtual= needs an image file";
        } else if (arg == "--yes" || arg == "-y") {
            options.assumeYes = true;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

} // namespace ombrel::cli
