/*
 * Turns one text line into an action on the virtual reader and a reply to print. The line is
 * trimmed and split into a word and an argument, then handed to a helper or applied directly.
 * Failures come back as reply text, and numbers pass through one strict parser before they reach
 * the reader. Nothing is kept between calls, so the card and settings live in the reader alone.
 */
#include "vreader/ControlConsole.h"
#include <fstream>

namespace ombrel::vreader {

namespace {

const ControlReply kOk{"ok"};

ControlReply failure(const std::string& why) {
    return {"error: " + why};
}

ControlReply insertCard(VirtualReader& reader, const std::string& path, int demoPages) {
    if (path.empty()) {
        const bool n64 = reader.kind() == ReaderKind::N64;
        return reader.insert(n64 ? demoN64Pak() : demoMultiPageCard(demoPages))
                   ? kOk
                   : failure("the demo card was not taken");
    }
    std::string error;
    return reader.insertFile(path, error) ? kOk : failure(error);
}

ControlReply setStatus(VirtualReader& reader, const std::string& value) {
    if (value == "auto") {
        reader.setStatusOverride(std::nullopt);
        return kOk;
    }
    const auto status = parseNumber(value, 0xFF);
    if (!status)
        return failure("status takes a byte such as 0x22, or auto");
    // The limit of 0xFF above means the narrowing to a byte loses nothing.
    reader.setStatusOverride(Byte(*status));
    return kOk;
}

ControlReply dumpCard(VirtualReader& reader, const std::string& path) {
    if (path.empty())
        return failure("dump needs a file name");
    const std::vector<Byte> image = reader.image();
    // Checked before the file is opened, because opening truncates: dumping an empty reader leaves
    // an existing file as it was.
    if (image.empty())
        return failure("no card in the reader");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // Closing flushes the buffered bytes, so a late write error, such as a full disk, still shows
    // in the stream state tested next.
    out.close();
    return out ? kOk : failure("cannot write " + path);
}

} // namespace

std::optional<unsigned long> parseNumber(const std::string& text, unsigned long max) {
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 0);
        // stoul stops quietly at the first character it cannot use: "12k" gives 12 with used at 2
        // of 3, and is refused here.
        if (used != text.size() || value > max)
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        // stoul throws when there are no digits or the value overflows unsigned long.
        return std::nullopt;
    }
}

ControlReply runControlLine(VirtualReader& reader, const std::string& line, int demoPages) {
    // The argument is the rest of the line, so that file names may hold blanks.
    const auto trimmed = [](const std::string& s, std::size_t from) {
        const std::size_t first = s.find_first_not_of(" \t\r", from);
        if (first == std::string::npos)
            return std::string();
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    const std::string command = trimmed(line, 0);
    if (command.empty())
        return {};
    const std::size_t blank = command.find_first_of(" \t");
    const std::string word = command.substr(0, blank);
    // For "dump  my card" blank is 4, and trimming from there yields "my card".
    const std::string argument =
        blank == std::string::npos ? std::string() : trimmed(command, blank);
    if (word == "insert")
        return insertCard(reader, argument, demoPages);
    if (word == "remove") {
        reader.remove();
        return kOk;
    }
    if (word == "status")
        return setStatus(reader, argument);
    if (word == "baud") {
        const auto baud = parseNumber(argument, 10'000'000);
        if (!baud)
            return failure("baud takes a whole number, 0 for no delay");
        // The limit of ten million fits an int.
        reader.setBaud(int(*baud));
        return kOk;
    }
    if (word == "dump")
        return dumpCard(reader, argument);
    // Only sets the flag; ending the program is left to the caller.
    if (word == "quit")
        return {"ok", true};
    return failure("unknown command " + word);
}

} // namespace ombrel::vreader
