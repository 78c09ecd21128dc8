#pragma once
// The saves a database file holds, each with what names it and its game, and saves placed one
// after another into a database file: what splitting a card into per-game cards and merging
// cards into one are made of.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <string>
#include <vector>

namespace ombrel::convert {

struct HeldSave {
    std::vector<Byte> save; // .mcs (PlayStation) or .note (N64) form
    int position = 0;       // its listing position (PlayStation) or note number (N64)
    int units = 0;          // its blocks or pages
    std::string name;       // its directory name; an N64 note's game code and name
    // The game it belongs to: a PlayStation save's product code ("SLUS-00594"), or its directory
    // name when that holds none; an N64 note's game code, or its name when it has none.
    std::string game;
    // The database file's notes of the save: one per block (PlayStation), one (N64).
    std::vector<std::vector<Byte>> notes;
};

// The saves of a database file of the kind, in listing order.
std::vector<HeldSave> savesOf(ConstBytes database, ImageKind kind);

// A database file (kind GmeDatabase or N64Database) into which saves are placed in turn, each
// into the free blocks or pages as an import places it, with its notes.
class SavePlacer {
public:
    // An empty database file of the kind.
    explicit SavePlacer(ImageKind kind);

    // The refusal of the import (no room); empty when placed. Whether the same game is there
    // already is for the caller to judge: saves that sat on one card together may look alike.
    std::string place(const HeldSave& save);

    // Blocks or pages still free.
    int freeUnits() const;
    // An N64 note entry is still free (always true on PlayStation, where blocks are the limit).
    bool noteEntryFree() const;

    const std::vector<Byte>& database() const { return m_database; }

private:
    ImageKind m_kind;
    std::vector<Byte> m_database;
};

} // namespace ombrel::convert
