#pragma once
// The command line of ombrel-vreader: the reader's kind, firmware and line rate, and the card it
// starts with: the demo card with a number of pages, the card of one or more images (several
// images are the pages of one card, in order), or none.
#include "vreader/VirtualReader.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::vreader {

inline constexpr Byte kToolDefaultFirmware = 0x44;

struct ToolOptions {
    ReaderKind kind = ReaderKind::PlayStation;
    Byte firmware = kToolDefaultFirmware;
    int baud = 0;
    bool empty = false;
    int pages = kDemoCardPages; // of the demo card
    std::vector<std::string> images;
    bool help = false;
};

// The options of the arguments after the program name; none when they are not understood, or
// when a page count is given with what replaces the demo card (images, --empty, --n64).
std::optional<ToolOptions> parseToolOptions(const std::vector<std::string>& arguments);

// What --help prints and a usage error shows.
extern const char* const kToolUsage;

} // namespace ombrel::vreader
