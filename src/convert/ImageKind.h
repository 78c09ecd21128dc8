#pragma once
// What a file holds, told from its size and content, with the extension deciding only between
// two readings that both hold; and what an output file is to be, told from its extension.
#include "platform/Bytes.h"
#include <string>
#include <string_view>

namespace ombrel::convert {

enum class ImageKind {
    Unknown,
    GmeDatabase,  // our PlayStation database file
    N64Database,  // our N64 database file
    PsCard,       // a raw PlayStation card
    PspCard,      // a PSP/Vita card: a header, then the raw card (read only)
    Pak,          // a raw pak
    FourPaks,     // four raw paks, controllers 1..4
    CombinedSave, // one emulator's combined save file holding four paks (read only)
};

bool holdsPlayStationCard(ImageKind kind);
bool isDatabase(ImageKind kind);
// The kind's name as the messages give it.
std::string_view kindName(ImageKind kind);

struct Detection {
    ImageKind kind = ImageKind::Unknown;
    std::string found; // for an unknown file: what was found instead
};

// extension with its dot, any case.
Detection detectImage(ConstBytes bytes, std::string_view extension);

// The kind an output file of this extension is written as, for an input of the given platform.
// Unknown when the extension names nothing we write for that platform; found then says why.
Detection outputKind(std::string_view extension, bool playStation, bool fourPaks);

} // namespace ombrel::convert
