/*
 * Builds a virtual reader in one pass: the card is chosen first, since its kind decides which
 * reader is created, then inserted, and the caller gets ownership.
 */
#include "app/VirtualReaderSetup.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include "vreader/CardImageFormat.h"
#include "vreader/VirtualReader.h"

namespace ombrel {

std::unique_ptr<vreader::VirtualReader> makeVirtualReader(const std::string& image,
                                                          std::string& error) {
    vreader::CardImage card{vreader::ReaderKind::PlayStation, vreader::demoMultiPageCard()};
    if (!image.empty()) {
        auto fromFile = vreader::cardImageFromFile(image, error);
        if (!fromFile)
            return nullptr;
        // Replaces kind and bytes together, so the demo card's kind cannot stay with the file's
        // bytes.
        card = std::move(*fromFile);
    }
    // The reader serves the kind of card it holds.
    auto device = std::make_unique<vreader::VirtualReader>(card.kind);
    if (!device->insert(std::move(card.bytes))) {
        error = str::text(str::kVirtualImageRefused);
        return nullptr;
    }
    return device;
}

} // namespace ombrel
