#pragma once
// A card or pak split into one formatted card or pak per game, named and placed as the emulator
// or card device it is for expects, and cards merged back into one.
#include "convert/HeldSaves.h"
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::convert {

// Where the per-game cards go, for a game ID such as SLUS-00594 (an N64 pak's game code):
//   Raw          SLUS-00594.mcd        (N64: NSME.mpk)
//   DuckStation  SLUS-00594_1.mcd
//   MemcardPro   SLUS-00594/SLUS-00594-1.mcd
//   Beetle       SLUS-00594.srm
//   Mister       SLUS-00594.sav        (N64: NSME_1.cpk)
// An N64 pak is split as raw paks for every layout but Mister.
enum class SplitLayout { Raw, DuckStation, MemcardPro, Beetle, Mister };

// The layout of a name as the command line gives it (raw, duckstation, memcardpro, beetle,
// mister); none for another name.
std::optional<SplitLayout> splitLayoutNamed(std::string_view name);
// The names split takes, for messages.
std::string_view splitLayoutNames();

struct GameCard {
    std::filesystem::path path; // under the destination folder
    std::string game;
    std::vector<Byte> image; // a raw card (131,072 bytes) or pak (32,768 bytes)
    int saves = 0;
};

struct SplitCards {
    std::vector<GameCard> cards;
    std::string refusal; // why nothing is to be written
};

// The card or pak image split per game: every save of a game on a card of its own, in the order
// the saves are listed. A save whose name holds no product code is a game of its own, named by
// its directory name.
SplitCards splitPerGame(ConstBytes image, bool playStation, SplitLayout layout);

// One input of a merge: a database file (with its notes) or a card or pak image, read and
// identified, and the name it is told by.
struct MergeInput {
    std::string name;
    std::vector<Byte> bytes;
    ImageKind kind = ImageKind::Unknown;
    int pakSlot = 1; // the pak of four (1 to 4)
};

struct Merged {
    std::vector<Byte> database; // .GME or .N64 holding every save with its notes
    int saves = 0;
    std::string refusal;
};

// The saves of every input put into one database file: each into the free blocks or pages as an
// import places it. Refused, with nothing made, when the inputs are not all of one platform, when
// a game comes twice, or when the saves do not all fit: the refusal names the saves that do not
// fit and the room they need.
Merged mergeCards(const std::vector<MergeInput>& inputs);

} // namespace ombrel::convert
