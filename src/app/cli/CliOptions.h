#pragma once
// The command line of ombrel-cli:
//   ombrel-cli [--port DEVICE]... [--virtual[=IMAGE]] [--yes] [--verbose] COMMAND [ARGS]
#include <optional>
#include <string>
#include <vector>

namespace ombrel::cli {

struct CliOptions {
    std::vector<std::string> ports; // in order: COM1, COM2, ...
    bool virtualReader = false;
    std::string virtualImage; // empty: the demo card
    bool assumeYes = false;
    bool verbose = false;
    bool help = false;
    std::string command;
    std::vector<std::string> arguments;
};

// Parses the arguments after the program name. Returns the reason when they are not usable.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, CliOptions& options);

} // namespace ombrel::cli
