#pragma once
// The options that say where the reader is, shared by the window and the command-line tool:
//   --port DEVICE (or --port=DEVICE), repeatable, in the order COM1, COM2, ...
//   --virtual[=IMAGE]: a virtual reader in-process with the demo card or IMAGE
#include <optional>
#include <string>
#include <vector>

namespace ombrel {

struct ReaderOptions {
    std::vector<std::string> ports;
    bool virtualReader = false;
    std::string virtualImage; // empty: the demo card
};

enum class OptionTaken { No, Yes, Failed };

// Takes args[i] (and its value, advancing i) when it is a reader option. Failed sets error.
OptionTaken takeReaderOption(const std::vector<std::string>& args, std::size_t& i,
                             ReaderOptions& options, std::string& error);

} // namespace ombrel
