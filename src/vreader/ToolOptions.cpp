/*
 * Turns the argument list into a ToolOptions in one pass from left to right, then checks the
 * combination as a whole. A repeated option overwrites its earlier value, while image paths add up
 * in the order given. Nothing is printed here: the caller gets either a full set of options or
 * none.
 */
#include "vreader/ToolOptions.h"
#include "vreader/ControlConsole.h"

namespace ombrel::vreader {

const char* const kToolUsage =
    "usage: ombrel-vreader [--n64] [--firmware 0xNN] [--baud N] [--empty] [--pages N]\n"
    "                      [IMAGE]...\n"
    "  IMAGE: raw card image or database file; several PlayStation images are the\n"
    "         pages of one multi-page card, in order. Without IMAGE the demo card\n"
    "         (three pages, each with saves of its own) is inserted\n"
    "  --pages N: the demo card with N pages, 1 to 128\n"
    "  --empty: start without a card\n"
    "  --help: this text\n";

std::optional<ToolOptions> parseToolOptions(const std::vector<std::string>& arguments) {
    ToolOptions o;
    // Needed beside o.pages, whose default could not be told from the same number given by hand.
    bool pagesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An option that needs a value but comes last matches none of its branches and, as it
        // starts with a dash, ends in the refusal below.
        const bool hasValue = i + 1 < arguments.size();
        if (arg == "--help") {
            // Parsing goes on after --help, so a bad argument behind it still makes the whole line
            // fail.
            o.help = true;
        } else if (arg == "--n64") {
            o.kind = ReaderKind::N64;
        } else if (arg == "--empty") {
            o.empty = true;
        } else if (arg == "--firmware" && hasValue) {
            const auto v = parseNumber(arguments[++i], 0xFF);
            if (!v)
                return std::nullopt;
            o.firmware = Byte(*v);
        } else if (arg == "--baud" && hasValue) {
            const auto v = parseNumber(arguments[++i], 10'000'000);
            if (!v)
                return std::nullopt;
            o.baud = int(*v);
        } else if (arg == "--pages" && hasValue) {
            const auto v = parseNumber(arguments[++i], kMaxCardPages);
            if (!v || *v == 0)
                return std::nullopt;
            o.pages = int(*v);
            pagesGiven = true;
        } else if (!arg.empty() && arg[0] != '-') {
            o.images.push_back(arg);
        } else {
            return std::nullopt;
        }
    }
    // A page count is the demo card's, which images, no card or a pak replace.
    if (pagesGiven && (!o.images.empty() || o.empty || o.kind == ReaderKind::N64))
        return std::nullopt;
    return o;
}

} // namespace ombrel::vreader
