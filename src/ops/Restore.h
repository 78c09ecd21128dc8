#pragma once
// Restore: the card image of a database file written back onto the inserted card. A .GME file
// sends only the blocks its header marks as used; a .N64 file sends all 128 pages, with a sound
// ID area in place of one that a console would take for damaged. A card or pak image of another
// program is restored as the database file a backup of that card would make.
//
// The whole file is read before anything is written, and a file too short to hold what would
// be written is refused: no frame of the card is ever made up from bytes the file lacks.
#include "ops/FrameCheck.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <string>
#include <vector>

namespace ombrel::ops {

enum class RestoreResult {
    Refused,     // nothing was written: the dialog stays open
    Transferred, // the transfer ran (to its end, or stopped): refresh the card, register the file
};

struct [[nodiscard]] RestoreOutcome {
    RestoreResult result = RestoreResult::Refused;
    std::filesystem::path source;
    bool stopped = false; // the transfer did not reach its end: the card holds part of the image
    int framesWritten = 0;
    std::uint32_t verifyMs = 0; // spent reading the written frames back
    bool fromImage = false;     // the source is an image, not a database file
};

// The message for a source file that is not there, with its caption ("Restore Error" when the
// name came from the file chooser) and its buttons.
Answer tellRestoreFileMissing(UserInteraction& user, CardMode mode, bool fromChooser);

// The blocks of a .GME file that Restore writes: those whose state mirror (header bytes 21..36)
// is set and not free.
std::vector<int> usedBlocks(ConstBytes header);

// What Restore sends from a whole database file: the frames in order. tooShort: the file lacks
// bytes of a frame that would be sent, and nothing may be sent.
struct RestoreFrame {
    std::uint16_t frame = 0;
};
struct RestorePlan {
    std::vector<RestoreFrame> frames;
    bool send = true; // a .GME file whose header byte 20 is not 1 sends nothing
    bool tooShort = false;
    // The header's mirrors mark every save block free while the image's directory holds saves:
    // only block 0 would be sent, a directory of saves that are not.
    bool directoryOnly = false;
};
RestorePlan planRestore(ConstBytes file, CardMode mode);

// The bytes Restore writes from: a database file (or any file it does not know) as it is, a card
// or pak image of the card mode (a raw card, a PSP/Vita card, a raw pak, four paks or the
// combined save, of which pak pakSlot) as the database file a backup of that card would make.
// refusal: an image of the other card mode, or a pak slot outside 1..4; nothing is restored.
struct RestoreSource {
    FileBytes file;
    bool fromImage = false;
    std::string refusal;
};
RestoreSource readRestoreSource(FileStore& files, const std::filesystem::path& path, CardMode mode,
                                int pakSlot);

// verify: every frame written is read back and compared (it doubles the time of the writes).
RestoreOutcome RunRestore(OperationContext& context, FileStore& files, const std::string& fileName,
                          const ReformatHook& reformat = {}, bool verify = true,
                          int pakSlot = 1);

} // namespace ombrel::ops
