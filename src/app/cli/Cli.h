#pragma once
// The tool from its arguments to its exit status: 0 done, 1 refused, cancelled or failed,
// 2 usage error.
#include "platform/SettingsStore.h"
#include <iosfwd>
#include <string>
#include <vector>

namespace ombrel::cli {

struct CliTerminal {
    std::ostream& out;
    std::ostream& err;
    std::istream* input = nullptr; // null when standard input is not a terminal
    bool errIsTerminal = false;
};

int runCli(const std::vector<std::string>& arguments, const CliTerminal& terminal,
           const SettingsStore& settings);

} // namespace ombrel::cli
