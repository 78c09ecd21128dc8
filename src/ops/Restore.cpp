/*
 * Writes a stored card image back onto the inserted card, after checking the file. RunRestore
 * leads: readRestoreSource loads the bytes and turns a foreign image into the database layout,
 * planRestore lists the frames to send, and a FrameCheck writes them in that order. Refusals come
 * before the first write and return Refused; once the transfer starts the result is Transferred,
 * even if it stops early. The pak repair, the change record and the writes share one buffer, so
 * the repair has to come first.
 */
#include "ops/Restore.h"
#include "card/PakIdArea.h"
#include "convert/ForeignLayouts.h"
#include "convert/ImageKind.h"
#include "convert/WholeImage.h"
#include "dbfile/DatabasePath.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeHeader.h"
#include "ops/CardCheck.h"
#include "ops/CardHistory.h"
#include "res/CardSafetyTexts.h"
#include "res/SaveFormTexts.h"
#include "ops/FileMessages.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

// A zero state counts as unused, and so does one with all bits of ps::kFreeBlockMask set. A state
// with just some of those bits is used, hence the comparison with the mask.
bool isUsedState(Byte state) {
    return state != 0 && (state & ps::kFreeBlockMask) != ps::kFreeBlockMask;
}

} // namespace

Answer tellRestoreFileMissing(UserInteraction& user, CardMode mode, bool fromChooser) {
    const int textId =
        mode == CardMode::PlayStation ? str::kGmeNotFound : str::kN64NotFoundForRestore;
    if (!fromChooser)
        return ask(user, textId, Buttons::OkCancel, MessageIcon::Warning);
    return user.showMessage(Message{std::string(str::text(str::kRestoreErrorCaption)),
                                    std::string(str::text(textId)), Buttons::Ok,
                                    MessageIcon::Warning});
}

std::vector<int> usedBlocks(ConstBytes header) {
    std::vector<int> blocks;
    // Block 0 is judged like the save blocks, so the directory is sent only if its own mirror is
    // set. Block 3 is judged by header byte 24 (21 + 3). The rising order matters: RunRestore
    // takes the last planned frame as the highest.
    for (std::size_t b = 0; b < ps::kBlockCount; ++b) {
        const std::size_t at = db::kStateMirrorOffset + b;
        if (at < header.size() && isUsedState(header[at]))
            blocks.push_back(int(b));
    }
    return blocks;
}

RestorePlan planRestore(ConstBytes file, CardMode mode) {
    RestorePlan plan;
    const std::size_t offset = db::imageOffset(mode);
    if (mode == CardMode::N64) {
        for (std::size_t p = 0; p < n64::kPageCount; ++p)
            plan.frames.push_back({std::uint16_t(p)});
        plan.tooShort = file.size() < offset + n64::kPakSize;
        return plan;
    }
    // The restorable byte and the state mirrors lie in the header, so a shorter file is given up
    // before either is read. send is still true then.
    if (file.size() < db::kHeaderSize) {
        plan.tooShort = true;
        return plan;
    }
    plan.send = file[db::kRestorableOffset] == db::gme::kRestorable;
    for (int block : usedBlocks(file.first(db::kHeaderSize))) {
        const std::size_t first = ps::frameOfBlock(block);
        for (std::size_t f = first; f < first + ps::kFramesPerBlock; ++f)
            plan.frames.push_back({std::uint16_t(f)});
        // Just the marked blocks must be present, so a file cut off behind its last used block
        // passes. Block 2 covers frames 128 to 191 and needs 192 x 128 = 24,576 image bytes.
        if (plan.send && file.size() < offset + (first + ps::kFramesPerBlock) * ps::kFrameSize)
            plan.tooShort = true;
    }
    if (plan.frames.size() <= ps::kFramesPerBlock) {
        for (std::size_t b = ps::kFirstSaveBlock; b <= ps::kLastSaveBlock; ++b) {
            // The directory entry of block b is frame b, so block 5's state is at offset + 640 +
            // kDirStateOffset. The size test below is needed because block 0 may not have been
            // checked for length.
            const std::size_t at = offset + b * ps::kFrameSize + ps::kDirStateOffset;
            if (at < file.size() && isUsedState(file[at]))
                plan.directoryOnly = true;
        }
    }
    return plan;
}

// A read problem comes back in file.error, a refused image in refusal with the bytes as read. The
// caller has to test both.
RestoreSource readRestoreSource(FileStore& files, const std::filesystem::path& path, CardMode mode,
                                int pakSlot) {
    RestoreSource source;
    // The combined save is the largest image; any other file keeps the database file's limit.
    source.file = files.read(path, convert::kCombinedSize);
    if (!source.file.ok())
        return source;
    const convert::ImageKind kind =
        convert::detectImage(source.file.bytes, path.extension().string()).kind;
    if (kind == convert::ImageKind::Unknown || convert::isDatabase(kind)) {
        // The read allowed the larger combined size, so the smaller limit is applied once the kind
        // is known. The error replaces the bytes.
        if (source.file.bytes.size() > kMaxStoredFileSize)
            source.file = FileBytes{{}, FileError{FileProblem::TooLarge, path}};
        return source;
    }
    if (convert::holdsPlayStationCard(kind) != (mode == CardMode::PlayStation)) {
        source.refusal =
            str::format(str::kRestoreOtherPlatform, {path.string(), convert::kindName(kind)});
        return source;
    }
    const std::vector<Byte> image = convert::heldImage(source.file.bytes, kind, pakSlot);
    if (image.empty()) {
        source.refusal = std::string(str::text(str::kPakSlotRange));
        return source;
    }
    // From here on the bytes have the database layout, so planRestore and the offsets in
    // RunRestore need no case of their own for images.
    source.file.bytes = convert::backupDatabase(image, mode == CardMode::PlayStation);
    source.fromImage = true;
    return source;
}

RestoreOutcome RunRestore(OperationContext& context, FileStore& files, const std::string& fileName,
                          const ReformatHook& reformat, bool verify, int pakSlot) {
    Reader& reader = context.reader;
    UserInteraction& user = context.user;
    const CardMode mode = reader.CardMode();
    RestoreOutcome outcome;

    if (db::splitPath(fileName).baseName.empty()) {
        ask(user, str::kInputFilename, Buttons::Ok, MessageIcon::Question);
        return outcome;
    }
    const std::filesystem::path source = fileName;
    if (const FileKind kind = files.kind(source); kind != FileKind::File) {
        if (kind == FileKind::Other)
            tellFileError(user, FileError{FileProblem::NotRegular, source});
        else
            tellRestoreFileMissing(user, mode, false);
        return outcome;
    }
    if (ask(user, mode == CardMode::N64 ? str::kRestoreQuestionN64 : str::kRestoreQuestionGme,
            Buttons::OkCancel, MessageIcon::Warning) != Answer::Ok)
        return outcome;
    RestoreSource read = readRestoreSource(files, source, mode, pakSlot);
    if (!read.refusal.empty()) {
        ask(user, read.refusal, Buttons::Ok, MessageIcon::Warning);
        return outcome;
    }
    FileBytes& file = read.file;
    if (!file.ok()) {
        tellFileError(user, *file.error);
        return outcome;
    }
    const RestorePlan plan = planRestore(file.bytes, mode);
    // Tested before send, whose message quotes the byte at kRestorableOffset: a .GME file that
    // passes here holds its whole header.
    if (plan.tooShort) {
        ask(user, str::format(str::kRestoreFileTooShort, source.string()), Buttons::Ok,
            MessageIcon::Warning);
        return outcome;
    }
    // A restore that would write nothing, or a directory without its saves, is told, not run.
    if (!plan.send) {
        ask(user,
            str::format(str::kRestoreNotMarked,
                        {source.string(), std::to_string(file.bytes[db::kRestorableOffset])}),
            Buttons::Ok, MessageIcon::Warning);
        return outcome;
    }
    if (plan.directoryOnly) {
        ask(user, str::format(str::kRestoreMirrorsFree, source.string()), Buttons::Ok,
            MessageIcon::Warning);
        return outcome;
    }

    // A half-capacity clone would take the upper blocks over its directory.
    if (plan.send && !plan.frames.empty() && mode == CardMode::PlayStation &&
        refuseBeyondCapacity(context, plan.frames.back().frame))
        return outcome;

    const std::size_t frameSize = reader.frameSize();
    const std::size_t offset = db::imageOffset(mode);
    std::vector<Byte>& bytes = file.bytes;
    if (mode == CardMode::N64) {
        // An ID area that a console would take for damaged goes to the pak sound: the second
        // checksum and the copies made from the primary block. The file stays as it is.
        const Bytes image = Bytes(bytes).subspan(offset, n64::kPakSize);
        if (classifyPakIdArea(image.first(n64::kPageSize),
                              image.subspan(n64::kPageSize * n64::kInodePage, n64::kPageSize),
                              image.subspan(n64::kPageSize * n64::kInodeCopyPage,
                                            n64::kPageSize)) == PakIdAreaState::Damaged)
            repairPakIdArea(image.first(n64::kPageSize));
    }

    // Recorded, with the copy of the card kept first, before the first frame is written; what it
    // is to write is kept too, so that a restore that stops can be finished later.
    if (context.cardLog && plan.send && !plan.frames.empty()) {
        std::vector<BeforeImage::Frame> planned;
        for (const RestoreFrame& item : plan.frames) {
            const auto at = bytes.begin() + std::ptrdiff_t(offset + item.frame * frameSize);
            planned.push_back({item.frame, std::vector<Byte>(at, at + std::ptrdiff_t(frameSize))});
        }
        context.cardLog->setPlanned(std::move(planned));
        // A false answer ends the restore while the result is still Refused. After a true one,
        // both ways out below have to call finish.
        if (!context.cardLog->begin(context, ChangeKind::Restore))
            return outcome;
    }

    // Set before the card is first asked for, so a stop there is reported as Transferred with
    // framesWritten 0. A plan without frames ends the same way, but not stopped.
    outcome.result = RestoreResult::Transferred;
    outcome.source = source;
    outcome.fromImage = read.fromImage;
    // The card is known by its directory as it is before the restore, and then by what the
    // restore writes there.
    CardIdentity identity(mode);
    FrameCheck check(
        context,
        {mode == CardMode::N64 ? status::kCardNotRecognized : status::kCardNotFormatted, false,
         verify},
        identity, reformat);
    const int total = int(plan.frames.size());
    user.setBusyCursor(true);
    user.setProgress(0, total);
    // The card must be known before the first write, which may change the directory it is known
    // by. A stop here closes the record and resets the progress and cursor itself, because it
    // skips the common end.
    if (plan.send && total > 0 && check.learnCard(noCardText(reader)) == FrameVerdict::Stop) {
        outcome.stopped = true;
        if (context.cardLog)
            context.cardLog->finish(context, false);
        user.setProgress(0, 0);
        user.setBusyCursor(false);
        return outcome;
    }
    for (int i = 0; i < total; ++i) {
        // Tested before each frame, so a request during the last frame's write does not reach this
        // test again.
        if (context.cancel.requested()) {
            outcome.stopped = true;
            break;
        }
        const RestoreFrame& item = plan.frames[std::size_t(i)];
        if (plan.send) {
            // Frame numbers count from the start of the image, not of the plan: PlayStation frame
            // 70 lies 8,960 bytes past the offset, whatever i is.
            const ConstBytes data(bytes.data() + offset + item.frame * frameSize, frameSize);
            // Once a frame is on the card, stopping leaves it holding part of the file: from
            // then on, the first frame of every block included, the no-card prompt says so.
            const int noCardTextId =
                outcome.framesWritten == 0 ? noCardText(reader) : noCardWarningText(reader);
            if (check.write(item.frame, data, noCardTextId) == FrameVerdict::Stop) {
                outcome.stopped = true;
                break;
            }
            // Recorded after the write went through, so a frame that stopped the run is left out
            // here and in framesWritten.
            if (context.cardLog)
                context.cardLog->written(item.frame, data);
            ++outcome.framesWritten;
        }
        user.setProgress(i + 1, total);
    }
    user.setProgress(0, 0);
    user.setBusyCursor(false);
    outcome.verifyMs = check.verifyMs();
    // The same condition as for begin, so a started record is closed, as complete only when the
    // loop was not stopped.
    if (context.cardLog && plan.send && !plan.frames.empty())
        context.cardLog->finish(context, !outcome.stopped);
    return outcome;
}

} // namespace ombrel::ops
