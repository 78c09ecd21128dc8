/*
 * Parses the command line in one pass from left to right. The first word that is not an option
 * becomes the command and later ones its arguments, so options may stand before, between or after
 * them. The first bad option ends the parse with its message, and what was set before it stays in
 * options. The helpers check and convert single values and give nothing for a bad one, which
 * parseOptions turns into the message.
 */
#include "app/cli/CliOptions.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"

namespace ombrel::cli {

namespace {

// The value of "--name=value" when arg starts with prefix "--name=".
std::optional<std::string> valueAfter(const std::string& arg, std::string_view prefix) {
    // "--wait" is shorter than "--wait=" and does not match, while "--wait=" matches and gives an
    // empty string. The caller relies on this difference.
    if (arg.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return arg.substr(prefix.size());
}

// A pak slot 1..4 from its text.
std::optional<int> pakSlotOf(const std::string& text) {
    // The length test comes first, so text[0] exists, and "04" or "12" is refused.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4')
        return std::nullopt;
    return text[0] - '0';
}

// Whole seconds, 0 to a day.
std::optional<int> secondsOf(const std::string& text) {
    constexpr int kMaxWaitSeconds = 86400;
    // At most five digits reach stoi, so it can neither throw nor overflow. "99999" gets through
    // here and fails the limit below; "000030" is refused for its length.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int seconds = std::stoi(text);
    return seconds <= kMaxWaitSeconds ? std::optional<int>(seconds) : std::nullopt;
}

// "-3": a negative number, which is an argument; no option looks like one.
bool isNegativeNumber(const std::string& arg) {
    // A lone "-" is no number, and neither is "-3a", which is then treated as an option.
    return arg.size() > 1 && arg[0] == '-' &&
           arg.find_first_not_of("0123456789", 1) == std::string::npos;
}

} // namespace

std::optional<std::string> parseOptions(const std::vector<std::string>& args, CliOptions& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty word count as plain words, and so does everything after "--".
        const bool isOption =
            !optionsEnded && arg.size() > 1 && arg[0] == '-' && !isNegativeNumber(arg);
        if (!isOption) {
            if (options.command.empty())
                options.command = arg;
            else
                options.arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (std::string error;
                   takeReaderOption(args, i, options, error) != OptionTaken::No) {
            // The option was recognised by takeReaderOption; an empty error means that it was also
            // usable.
            if (!error.empty())
                return error;
        } else if (arg == "--yes" || arg == "-y") {
            options.assumeYes = true;
        } else if (arg == "--wait" || arg.rfind("--wait=", 0) == 0) {
            // "--wait=5" carries its value. "--wait 5" takes the next word, and ++i steps over it
            // so that it is not read again as the command. "--wait=" has a value, though an empty
            // one, so it takes no further word and is refused.
            std::optional<std::string> value = valueAfter(arg, "--wait=");
            if (!value && i + 1 < args.size())
                value = args[++i];
            std::optional<int> seconds = value ? secondsOf(*value) : std::nullopt;
            if (!seconds)
                return std::string(str::text(str::kWaitNeedsSeconds));
            options.waitSeconds = *seconds;
        } else if (arg == "--no-verify") {
            options.verify = false;
        } else if (arg == "--verbose" || arg == "-v") {
            options.verbose = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--four-paks") {
            options.fourPaks = true;
        } else if (arg == "--no-snapshot") {
            options.noSnapshot = true;
        } else if (arg == "--pak" || arg.rfind("--pak=", 0) == 0) {
            std::optional<std::string> value = valueAfter(arg, "--pak=");
            if (!value && i + 1 < args.size())
                value = args[++i];
            std::optional<int> slot = value ? pakSlotOf(*value) : std::nullopt;
            if (!slot)
                return std::string(str::text(str::kPakNeedsNumber));
            options.pakSlot = *slot;
        } else if (arg == "--layout" || arg.rfind("--layout=", 0) == 0) {
            std::optional<std::string> value = valueAfter(arg, "--layout=");
            if (!value && i + 1 < args.size())
                value = args[++i];
            // An empty name is refused as well, from "--layout=" or from an empty next word.
            if (!value || value->empty())
                return std::string(str::text(str::kLayoutNeedsName));
            options.layout = *value;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            return str::format(str::kUnknownOption, arg);
        }
    }
    return std::nullopt;
}

} // namespace ombrel::cli
