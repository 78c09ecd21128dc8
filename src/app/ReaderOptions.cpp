/*
 * Reads one reader option per call and adds it to options, which carries over between calls: ports
 * pile up in order, while a later image name replaces an earlier one.
 */
#include "app/ReaderOptions.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <string_view>

namespace ombrel {

namespace {

// The value of "--name=value" when arg starts with prefix "--name=".
std::optional<std::string> valueAfter(const std::string& arg, std::string_view prefix) {
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return arg.substr(prefix.size());
}

} // namespace

OptionTaken takeReaderOption(const std::vector<std::string>& args, std::size_t& i,
                             ReaderOptions& options, std::string& error) {
    const std::string& arg = args[i];
    if (arg == "--port") {
        if (i + 1 >= args.size()) {
            error = str::text(str::kPortNeedsDevice);
            return OptionTaken::Failed;
        }
        // Leaves i on the value, not past it: with --port at index 2 the device is args[3] and i
        // ends at 3.
        options.ports.push_back(args[++i]);
    } else if (auto port = valueAfter(arg, "--port=")) {
        options.ports.push_back(*port);
    } else if (arg == "--virtual") {
        // virtualImage stays as it is, so a plain --virtual after --virtual=a still uses a.
        options.virtualReader = true;
    } else if (auto image = valueAfter(arg, "--virtual=")) {
        // Refused because an empty virtualImage already stands for the demo card.
        if (image->empty()) {
            error = str::text(str::kVirtualNeedsImage);
            return OptionTaken::Failed;
        }
        options.virtualReader = true;
        options.virtualImage = *image;
    } else {
        return OptionTaken::No;
    }
    return OptionTaken::Yes;
}

} // namespace ombrel
