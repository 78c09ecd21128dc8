#include "ops/Backup.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "ops/FileMessages.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

std::size_t imageSize(CardMode mode) {
    return mode == CardMode::N64 ? n64::kPakSize : ps::kCardSize;
}

std::vector<Byte> emptyDatabase(CardMode mode) {
    return mode == CardMode::N64 ? newN64FileImage() : db::gme::emptyGmeFile();
}

// What a stopped backup leaves: a file that was there stays byte for byte as it was (nothing of
// the card was committed over it); a new name gets an empty database, so that the name the user
// chose still holds a database file. A failure is reported unless the same file was just
// reported.
void finishStopped(UserInteraction& user, FileStore& files, const std::filesystem::path& path,
                   CardMode mode, bool existed, bool reported) {
    if (existed)
        return;
    const std::vector<Byte> empty = emptyDatabase(mode);
    if (auto error = files.commitChange(path, empty, ChangeNote{ChangeKind::Backup, std::nullopt});
        error && !reported)
        tellFileError(user, *error);
}

} // namespace

std::optional<std::vector<Byte>> ReadWholeCard(OperationContext& context,
                                               const ReformatHook& reformat) {
    Reader& reader = context.reader;
    UserInteraction& user = context.user;
    const CardMode mode = reader.CardMode();
    // The frames go into the image as they are read and checked.
    const std::size_t frameSize = reader.frameSize();
    const int frameCount = int(imageSize(mode) / frameSize);
    std::vector<Byte> image(imageSize(mode), 0);
    // The card is known by the directory frames, the first frames the loop reads.
    CardIdentity identity(mode);
    FrameCheck check(
        context,
        {mode == CardMode::N64 ? status::kCardNotRecognized : status::kCardNotFormatted, true},
        identity, reformat);
    const int noCardTextId = noCardText(reader);

    user.setBusyCursor(true);
    user.setProgress(0, frameCount);
    bool complete = true;
    for (int f = 0; f < frameCount; ++f) {
        if (context.cancel.requested() ||
            check.read(std::uint16_t(f), noCardTextId) == FrameVerdict::Stop) {
            complete = false;
            break;
        }
        const ConstBytes data = check.data();
        std::copy_n(data.begin(), std::min(frameSize, data.size()),
                    image.begin() + std::ptrdiff_t(std::size_t(f) * frameSize));
        user.setProgress(f + 1, frameCount);
    }
    user.setProgress(0, 0);
    user.setBusyCursor(false);

    if (!complete)
        return std::nullopt;
    return image;
}

std::filesystem::path backupTarget(const std::string& fileName, CardMode mode) {
    const db::PathParts parts = db::splitPath(fileName);
    if (parts.baseName.empty())
        return {};
    const std::string extension(
        str::text(mode == CardMode::N64 ? str::kN64Extension : str::kGmeExtension));
    if (parts.extension == extension)
        return fileName;
    return parts.folder + parts.baseName + extension;
}

BackupOutcome RunBackup(OperationContext& context, FileStore& files, const BackupRequest& request,
                        const ReformatHook& reformat) {
    Reader& reader = context.reader;
    UserInteraction& user = context.user;
    const CardMode mode = reader.CardMode();
    BackupOutcome outcome;

    const std::filesystem::path target = backupTarget(request.fileName, mode);
    if (target.empty()) {
        ask(user, str::kInputFilename, Buttons::Ok, MessageIcon::Question);
        return outcome;
    }
    const bool existed = files.kind(target) != FileKind::Missing;
    if (request.askOverwrite && existed &&
        ask(user, str::format(str::kReplaceExistingFile, target.string()), Buttons::YesNo,
            MessageIcon::Warning) != Answer::Yes)
        return outcome;
    if (CheckCardStatus(context, reformat) != 0)
        return outcome;
    outcome.target = target;

    // The header's mirrors of the directory are taken from the image once it is complete.
    const std::optional<std::vector<Byte>> image = ReadWholeCard(context, reformat);
    if (image) {
        const auto error = files.commitChange(
            target, convert::backupDatabase(*image, mode == CardMode::PlayStation),
            ChangeNote{ChangeKind::Backup, std::nullopt});
        if (!error) {
            outcome.result = BackupResult::Completed;
            return outcome;
        }
        tellFileError(user, *error);
        finishStopped(user, files, target, mode, existed, true);
    } else {
        finishStopped(user, files, target, mode, existed, false);
    }
    outcome.result = BackupResult::Cancelled;
    return outcome;
}

} // namespace ombrel::ops
