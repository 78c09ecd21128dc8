/*
 * Turns one card image into a set of per-game files, or several images into one, with the
 * conversion itself left to the convert functions. A split starts from a SplitSource, filled from
 * a file or from the reader, which splitIntoFolder cuts up and writes; a merge reads its inputs by
 * itself. Both do all the work that can refuse in memory, then ask about existing files, and only
 * then write. Errors come back as text in the ToolResult, and the only thing asked of the user
 * here is the replace question.
 */
#include "ops/PerGameCards.h"
#include "convert/WholeImage.h"
#include "ops/Backup.h"
#include "ops/FileMessages.h"
#include "ops/FrameCheck.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"

namespace ombrel::ops {

namespace {

ToolResult stopped(std::string why) {
    return ToolResult{false, std::move(why), {}};
}

// An answer other than Yes counts as No.
bool replaceAsked(UserInteraction& user, const std::string& question) {
    return ask(user, question, Buttons::YesNo, MessageIcon::Warning) == Answer::Yes;
}

} // namespace

SplitSource splitSourceOfFile(FileStore& files, const std::filesystem::path& path, int pakSlot) {
    SplitSource source;
    // Set before the read, so that a refused source still carries its name.
    source.name = path.string();
    const ImageInput input = readImage(files, path);
    if (!input.ok()) {
        source.refusal = input.refusal;
        return source;
    }
    source.image = convert::heldImage(input.bytes, input.kind, pakSlot);
    source.playStation = convert::holdsPlayStationCard(input.kind);
    // The file itself was readable at this point, so an empty image is put down to pakSlot.
    if (source.image.empty())
        source.refusal = std::string(str::text(str::kPakSlotRange));
    return source;
}

std::optional<SplitSource> ReadCardForSplit(OperationContext& context) {
    // The status has to be 0 before the long read begins; both early returns give nothing rather
    // than a source with a refusal.
    if (CheckCardStatus(context, {}) != 0)
        return std::nullopt;
    std::optional<std::vector<Byte>> image = ReadWholeCard(context);
    if (!image)
        return std::nullopt;
    SplitSource source;
    source.name = str::text(str::kMemoryCardRoot);
    source.image = std::move(*image);
    source.playStation = context.reader.CardMode() == CardMode::PlayStation;
    return source;
}

ToolResult splitIntoFolder(FileStore& files, UserInteraction& user, const SplitSource& source,
                           const std::filesystem::path& folder, convert::SplitLayout layout) {
    const convert::SplitCards split =
        convert::splitPerGame(source.image, source.playStation, layout);
    if (!split.refusal.empty())
        return stopped(split.refusal);
    if (split.cards.empty())
        return stopped(str::format(str::kSplitNoSaves, source.name));
    std::string existing;
    // Collects the paths of all clashing cards, one to a line, so that a single question covers
    // them. Whatever is not Missing counts, a folder of that name too.
    for (const convert::GameCard& card : split.cards)
        if (files.kind(folder / card.path) != FileKind::Missing)
            existing += (existing.empty() ? "" : "\n") + (folder / card.path).string();
    if (!existing.empty() && !replaceAsked(user, str::format(str::kReplaceFilesQuestion, existing)))
        return ToolResult{};
    std::string written;
    for (const convert::GameCard& card : split.cards) {
        const std::filesystem::path path = folder / card.path;
        // The layout may place a card in a subfolder, so the parent is made for each card and not
        // just once for folder.
        if (const std::optional<FileError> error = files.makeFolders(path.parent_path()))
            return stopped(fileErrorText(*error));
        // An empty text means the file was written. On a failure the loop ends there, and the
        // cards written before it stay in the folder.
        if (std::string why = commitToolFile(files, path, card.image, true); !why.empty())
            return stopped(std::move(why));
        written += "\n  " + path.string();
    }
    return ToolResult{
        true,
        str::format(str::kSplitDone, {std::to_string(split.cards.size()), folder.string()}) +
            written,
        {}};
}

ToolResult mergeIntoFile(FileStore& files, UserInteraction& user,
                         const std::vector<std::filesystem::path>& inputs,
                         const std::filesystem::path& out, int pakSlot, bool askReplace) {
    std::vector<convert::MergeInput> merged;
    bool notes = false;
    // The first input that cannot be read ends the merge, before anything is asked or written.
    for (const std::filesystem::path& path : inputs) {
        ImageInput input = readImage(files, path);
        if (!input.ok())
            return stopped(input.refusal);
        notes = notes || convert::isDatabase(input.kind);
        merged.push_back({path.string(), std::move(input.bytes), input.kind, pakSlot});
    }
    // Must come before merged.front() below, which needs at least one input.
    if (merged.empty())
        return stopped(str::format(str::kSplitNoSaves, out.string()));
    // The first input decides the card mode for the whole output, both for reading the extension
    // and for the database kind converted from.
    const bool playStation = convert::holdsPlayStationCard(merged.front().kind);
    const convert::Detection target =
        convert::outputKind(out.extension().string(), playStation, false);
    if (target.kind == convert::ImageKind::Unknown)
        return stopped(str::format(str::kOutputRefused, {out.string(), target.found}));

    const convert::Merged result = convert::mergeCards(merged);
    if (!result.refusal.empty())
        return stopped(result.refusal);
    // The merge result is a database in either mode. It is written as it stands when out is a
    // database, and goes through convertImage otherwise.
    std::vector<Byte> bytes = result.database;
    if (!convert::isDatabase(target.kind)) {
        convert::Conversion image = convert::convertImage(
            result.database,
            playStation ? convert::ImageKind::GmeDatabase : convert::ImageKind::N64Database,
            target.kind, 1);
        if (!image.refusal.empty())
            return stopped(str::format(str::kOutputRefused, {out.string(), image.refusal}));
        bytes = std::move(image.bytes);
    }
    // Asked last, so the user is not troubled over a merge that would be refused anyway. With
    // askReplace false an existing out is replaced without a question.
    if (askReplace && files.kind(out) != FileKind::Missing &&
        !replaceAsked(user, str::format(str::kReplaceExistingFile, out.string())))
        return ToolResult{};
    if (std::string why = commitToolFile(files, out, bytes, true); !why.empty())
        return stopped(std::move(why));
    ToolResult done{true,
                    str::format(str::kMergeDone, {std::to_string(result.saves),
                                                  std::to_string(inputs.size()), out.string()}),
                    {}};
    // notes records that some input was a database, not that a note text was found in it.
    if (notes && !convert::isDatabase(target.kind))
        done.note = str::format(str::kMergeNotesDropped, out.string());
    return done;
}

} // namespace ombrel::ops
