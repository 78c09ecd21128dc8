#pragma once
// The virtual reader of --virtual[=IMAGE], shared by the window and the command-line tool: the
// demo PlayStation card (three pages), or the card held by a raw image or database file, in a
// reader of the card's kind.
#include <memory>
#include <string>

namespace ombrel::vreader {
class VirtualReader;
}

namespace ombrel {

// The reader with its card; none (error set) when the image cannot be used.
std::unique_ptr<vreader::VirtualReader> makeVirtualReader(const std::string& image,
                                                          std::string& error);

} // namespace ombrel
