#pragma once
// The control lines of the stand-alone virtual reader: change the card and the status while the
// program under test talks to the reader.
//
//   insert [FILE]        insert a card image or database file (no FILE: the demo card, with the
//                        pages the program was started with)
//   remove               take the card out
//   status 0xNN | auto   force the status byte, or answer it from the card again
//   baud N               line-rate model (0: no delay)
//   dump FILE            write the whole card image to FILE
//   quit                 end the program
#include "vreader/VirtualReader.h"
#include <string>

namespace ombrel::vreader {

struct ControlReply {
    std::string text; // "ok" or "error: ..."; empty for a blank line
    bool quit = false;
};

// demoPages: the pages of the demo card that insert with no file gives (an N64 reader gets the
// demo pak).
ControlReply runControlLine(VirtualReader& reader, const std::string& line,
                            int demoPages = kDemoCardPages);

// A number in decimal or with a 0x prefix, within [0, max].
std::optional<unsigned long> parseNumber(const std::string& text, unsigned long max);

} // namespace ombrel::vreader
