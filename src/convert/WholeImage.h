#pragma once
// Whole cards and paks between our database files and the files of other programs.
#include "convert/ImageKind.h"
#include "dbfile/DatabaseHeader.h"
#include "platform/Bytes.h"
#include <string>
#include <vector>

namespace ombrel::convert {

// The raw card (131,072 bytes) or pak (32,768 bytes) a file of the kind holds; for four paks
// and the combined save, the pak at pakSlot 1..4. Empty for Unknown or a slot outside 1..4.
std::vector<Byte> heldImage(ConstBytes file, ImageKind kind, int pakSlot);

// The header a backup of the image starts with: the constant part, the restore mark, byte 0 of
// frames (pages) 0..15 and byte 8 of frames (pages) 1..15.
db::DatabaseHeaderBytes backupHeader(ConstBytes image, std::size_t frameSize);

// The database file a backup of the card or pak writes: that header, empty notes, the image.
std::vector<Byte> backupDatabase(ConstBytes image, bool playStation);

// The pak image of a new .N64 file.
std::vector<Byte> newPakImage();

// Four paks in one file: pak at pakSlot 1..4, new empty paks in the other slots.
std::vector<Byte> fourPaks(ConstBytes pak, int pakSlot);

struct Conversion {
    std::vector<Byte> bytes; // empty when refused
    std::string refusal;     // why nothing was made
};

// The output of kind `to` made from the input of kind `from`. A database file is made by the
// backup rule (its notes empty); a database input gives up its notes.
Conversion convertImage(ConstBytes input, ImageKind from, ImageKind to, int pakSlot);

} // namespace ombrel::convert
