#pragma once
// Runs ombrel-cli in-process and keeps its exit status and output; reads and writes whole files.
#include "app/cli/Cli.h"
#include "platform/Bytes.h"
#include "platform/SettingsStore.h"
#include "support/TestFiles.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace ombrel::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline ToolRun runTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolRun run;
    // Each run starts from fresh, empty settings, so nothing carries over from one run to the
    // next.
    run.status = cli::runCli(args, cli::CliTerminal{out, err}, MemorySettings{});
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace ombrel::test
