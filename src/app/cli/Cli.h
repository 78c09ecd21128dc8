#pragma once
// The tool from its arguments to its exit status: 0 done, 1 refused, cancelled or failed,
// 2 usage error.
#include "platform/SettingsStore.h"
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ombrel::vreader {
class VirtualReader;
class VirtualClock;
} // namespace ombrel::vreader

namespace ombrel::cli {

struct CliTerminal {
    std::ostream& out;
    std::ostream& err;
    std::istream* input = nullptr; // null when standard input is not a terminal
    bool errIsTerminal = false;
    // The program's data folder, where history.sqlite is; empty: a history held in memory for
    // this run alone (tests that do not look at it).
    std::filesystem::path dataFolder = {};
};

// Runs on the virtual reader of --virtual once it holds its card, before the command talks to
// it: how tests pull cards and make the reader fail on the tool's own clock.
using VirtualReaderHook = std::function<void(vreader::VirtualReader&, vreader::VirtualClock&)>;

int runCli(const std::vector<std::string>& arguments, const CliTerminal& terminal,
           const SettingsStore& settings, const VirtualReaderHook& virtualReaderHook = {});

} // namespace ombrel::cli
