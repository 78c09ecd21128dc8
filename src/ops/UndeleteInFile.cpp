/*
 * Puts the bytes recorded at a delete back over a database file held in memory, then commits it
 * once. The checks on record, mode and path all come before the file is opened, so a refusal
 * touches nothing.
 */
#include "ops/UndeleteInFile.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "dbfile/DbLayout.h"
#include "ops/FrameCheck.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

// Does no bounds check: offset plus the recorded length must lie within the file.
void putBack(Bytes file, std::size_t offset, ConstBytes recorded) {
    std::copy(recorded.begin(), recorded.end(), file.begin() + std::ptrdiff_t(offset));
}

} // namespace

bool undeleteModeMatches(const UndeleteRecord& record, CardMode currentMode,
                         UserInteraction& user) {
    if (record.mode == currentMode)
        return true;
    ask(user, str::kUndeleteOtherMode, Buttons::Ok, MessageIcon::Error);
    return false;
}

UndeleteResult UndeleteInFile(const FileSide& side, const UndeleteRecord& record) {
    if (!record.available || record.side != Side::File)
        return UndeleteResult::Refused;
    if (!undeleteModeMatches(record, side.mode, side.user))
        return UndeleteResult::Refused;
    // Compares text after normalising: "a/./b" matches a recorded "a/b", but a relative path does
    // not match an absolute one.
    if (side.path.lexically_normal().string() != record.filePath) {
        ask(side.user, str::format(str::kUndeleteOtherFile, record.filePath), Buttons::Ok,
            MessageIcon::Error);
        return UndeleteResult::Refused;
    }
    std::optional<db::DatabaseFile> file = openFileSide(side);
    if (!file)
        return UndeleteResult::Failed;
    // A view and not a copy, so the edits below change what commitFileSide is given.
    Bytes bytes = file->bytes();
    if (side.mode == CardMode::N64) {
        putBack(bytes, db::n64file::pageOffset(n64::kInodePage), record.inodePage);
        // One recorded page fills both places, leaving table and copy identical.
        putBack(bytes, db::n64file::pageOffset(n64::kInodeCopyPage), record.inodePage);
        putBack(bytes, db::n64file::pageOffset(n64::kNotePage0), record.notePage3);
        putBack(bytes, db::n64file::pageOffset(n64::kNotePage1), record.notePage4);
        putBack(bytes, db::kNotesOffset, record.notesBackup);
    } else {
        putBack(bytes, 0, record.fileHeader);
        for (std::size_t k = 0; k < UndeleteRecord::kDirectoryFrames; ++k) {
            // State and checksum go back as a pair, since the checksum covers the state; the
            // frame's other bytes stay as the file has them.
            bytes[db::gme::frameOffset(k) + ps::kDirStateOffset] = record.stateBytes[k];
            bytes[db::gme::frameOffset(k) + ps::kDirChecksumOffset] = record.checksumBytes[k];
        }
        // The N64 branch writes the whole backup; here only the slots this layout has are written,
        // so bytes after them are not overwritten.
        putBack(bytes, db::kNotesOffset,
                ConstBytes(record.notesBackup).first(db::gme::kNoteSlots * db::kNoteSlotSize));
    }
    return commitFileSide(side, *file, ChangeKind::Undelete) ? UndeleteResult::Undeleted : UndeleteResult::Failed;
}

} // namespace ombrel::ops
