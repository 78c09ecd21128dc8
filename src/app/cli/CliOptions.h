#pragma once
// The command line of ombrel-cli:
//   ombrel-cli [--port DEVICE]... [--virtual[=IMAGE]] [--yes] [--wait SECONDS] [--verbose]
//              [--json] [--pak N] [--four-paks] [--layout NAME] [--no-snapshot] COMMAND [ARGS]
#include "app/ReaderOptions.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::cli {

struct CliOptions : ReaderOptions {
    bool assumeYes = false;
    int waitSeconds = 30; // how long --yes keeps answering Retry in one operation
    bool verbose = false;
    bool verify = true; // restore, format: every frame written is read back (--no-verify)
    bool help = false;
    bool json = false;     // list, file-list, file-check: one JSON document on standard output
    int pakSlot = 1;       // convert, split, merge, restore: the pak of four, 1..4
    bool fourPaks = false; // convert: a .mpk or .pak output holds four paks
    bool noSnapshot = false; // restore, format: keep no copy of the card before it is written
    std::string layout = "raw"; // split: where the per-game cards go (not checked here)
    std::string command;
    std::vector<std::string> arguments;
};

// Parses the arguments after the program name. Returns the reason when they are not usable.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, CliOptions& options);

} // namespace ombrel::cli
