#pragma once
// The single-save files that other programs and devices write, read into and written from the
// two forms the program keeps a single save in: a PlayStation save as a .mcs (its first block's
// directory frame, then its blocks in chain order), an N64 note as a .note (its note entry marked
// CA FE at bytes 6 and 7, then its pages in chain order).
//
// Which form a file is follows from its size and bytes, never from its extension alone; the
// extension decides only how a save is written.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::convert {

enum class SaveFileForm {
    None,
    Mcs,       // .mcs, .ps1: the directory frame, then the blocks
    Device,    // cheat and save devices (.psx, .mcb, .mcx, .pda): 54-byte header, then the blocks
    RawBlocks, // the blocks only; the save's directory name is the file's name
    Psv,       // the PS3's .PSV: a signed header, then the blocks (read only)
    Note,      // .note: the entry, then the pages
    RawPages,  // the pages only; the game and publisher codes are in the file's name
};

// The form's name as the messages give it.
std::string_view saveFormName(SaveFileForm form);

struct SaveFileReading {
    SaveFileForm form = SaveFileForm::None;
    bool playStation = true; // a PlayStation save; false: an N64 note
    std::vector<Byte> save;  // in .mcs or .note form; empty when refused
    std::string refusal;     // what the file is, when it is no single save this program takes
    bool ok() const { return refusal.empty(); }
};

// A single-save file read into .mcs or .note form. fileName (its last part is enough) gives a
// raw save what its bytes lack: the directory name of PlayStation blocks, the game and publisher
// codes and name of N64 pages. playStation says which platform's reading wins where both could
// hold: raw N64 pages are only taken for an N64 target, and a file of the other platform's form
// is read as that form (the caller then refuses it for its platform).
// A save without a directory frame gets one built for it: first-block state, its size of
// n x 8,192, no link, its name, and its checksum; the links are made where it lands.
SaveFileReading readSaveFile(ConstBytes file, std::string_view fileName, bool playStation);

// The file name (without extension) under which raw blocks or pages of a save in .mcs or .note
// form keep what their bytes lack, as readSaveFile reads it back: PlayStation, the save's
// directory name; N64, CODE-PU-NAME (game code, publisher code, the note's name). Characters
// that cannot stand in a file name or be read back become "_"; empty when the save holds none.
std::string rawSaveFileName(ConstBytes save, bool playStation);

// The form a save is written in under this file name's extension (any case): .mcs and .ps1 (or
// .note) with the directory part, .psx, .mcb, .mcx and .pda in the devices' form, anything else
// raw. None for names that are never written: the signed .PSV and .vmp, and the names of whole
// cards, paks and database files.
SaveFileForm writtenFormFor(std::string_view fileName, bool playStation);

// Why no save is written under this file name; empty when one is.
std::string nameRefusal(std::string_view fileName, bool playStation);

struct SaveFileWriting {
    std::vector<Byte> bytes; // the file; empty when refused
    std::string refusal;
};

// A save in .mcs form (kind GmeDatabase) or .note form (N64Database) written as the file name's
// extension chooses.
SaveFileWriting writeSaveFile(ConstBytes save, ImageKind kind, std::string_view fileName);

} // namespace ombrel::convert
