#pragma once
// Splitting a card into per-game cards for emulators and card devices, and merging cards into
// one card image or database file: the files read and written, the questions asked, for the
// window's Tools menu and the command-line tool alike. The card in the reader is read whole
// first (ReadCardForSplit); everything else works on files.
#include "convert/PerGameCards.h"
#include "ops/FileTools.h"
#include "ops/Operation.h"
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>
#include <optional>
#include <vector>

namespace ombrel::ops {

// A card or pak image to split: from a database file or any image the tools read (the pak of
// four at pakSlot).
struct SplitSource {
    std::string name;
    std::vector<Byte> image;
    bool playStation = true;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};
SplitSource splitSourceOfFile(FileStore& files, const std::filesystem::path& path, int pakSlot);

// The inserted card read whole, as Backup reads it; nothing when the read stopped (told).
std::optional<SplitSource> ReadCardForSplit(OperationContext& context);

// One card image per game written into folder as the layout names and places them. Files that
// are there already are replaced only after the user says Yes to the one question that lists
// them; No writes nothing.
ToolResult splitIntoFolder(FileStore& files, UserInteraction& user, const SplitSource& source,
                           const std::filesystem::path& folder, convert::SplitLayout layout);

// The saves of the inputs (database files, card or pak images of one card mode; the pak of four
// at pakSlot) put into out, a database file (with the notes) or a card or pak image, as out's
// extension says. An existing out is replaced only after the user says Yes (askReplace; a file
// dialog that asked already leaves it out). Nothing is written when the saves do not all fit or
// a game comes twice.
ToolResult mergeIntoFile(FileStore& files, UserInteraction& user,
                         const std::vector<std::filesystem::path>& inputs,
                         const std::filesystem::path& out, int pakSlot, bool askReplace = true);

} // namespace ombrel::ops
