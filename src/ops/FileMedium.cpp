/*
 * Runs a save job on the bytes of one loaded database file. open() has to succeed first: it keeps
 * the file in m_file and points m_frames at the card image inside it, so frame writes, header
 * mirrors and note slots all change one buffer, which commit() hands to the store. Until then the
 * methods that edit the file return without doing anything.
 */
#include "ops/FileMedium.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeDirectory.h"
#include "dbfile/GmeFrameSource.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

std::size_t frameSizeOf(CardMode mode) {
    return mode == CardMode::N64 ? n64::kPageSize : ps::kFrameSize;
}

// Works on the text of the path alone, without the disk: "saves/./a.gme" and "saves/a.gme" compare
// equal, while spellings that differ in case do not.
std::string normalPath(const std::filesystem::path& path) {
    return path.lexically_normal().string();
}

} // namespace

FileMedium::FileMedium(const FileSide& side, db::DatabaseFile::Access access)
    : m_side(side), m_access(access), m_frames(Bytes{}, frameSizeOf(side.mode)) {}

bool FileMedium::open() {
    m_file = openFileSide(m_side, m_access);
    if (!m_file)
        return false;
    // The span is taken from m_file and not from a temporary, since m_frames goes on using these
    // bytes after open() returns.
    Bytes bytes = m_file->bytes();
    m_frames = m_side.mode == CardMode::N64
                   ? MemoryFrameSource(bytes.subspan(db::n64file::kImageOffset, n64::kPakSize),
                                       n64::kPageSize)
                   : db::gme::imageFrames(bytes);
    return true;
}

ConstBytes FileMedium::bytes() const {
    return m_file ? m_file->bytes() : ConstBytes{};
}

void FileMedium::buildPsTables(const PsCardDirectory&, ps::DirectoryTables& tables) {
    db::gme::ScanFileDirectory(bytes(), tables);
}

void FileMedium::directoryFrameWritten(int block, ConstBytes frame) {
    if (!m_file || m_side.mode != CardMode::PlayStation || block < 0 ||
        std::size_t(block) >= ps::kBlockCount)
        return;
    // The header lists a freed block as never used and without a link; the frame itself keeps
    // its old link, which is what lets Undelete bring the chain back.
    const Byte state = frame[ps::kDirStateOffset];
    const bool free = ps::isFreeState(state);
    Bytes file = m_file->bytes();
    file[db::kStateMirrorOffset + std::size_t(block)] = free ? ps::kFreeBlockMask : state;
    file[db::kLinkMirrorOffset + std::size_t(block)] =
        free ? ps::kNoLink : frame[ps::kDirLinkOffset];
}

void FileMedium::saveDeleted(int position, std::span<const int> blocks) {
    if (!m_file)
        return;
    Bytes file = m_file->bytes();
    if (m_side.mode == CardMode::N64) {
        // position counts from 1 and slots from 0, so deleting note 3 (slot 2) copies slot 3
        // onward to slot 2 onward. For the last position from equals end and nothing moves. The
        // ranges overlap, which a forward copy handles because the target starts before the
        // source.
        if (position < 1 || position > int(db::n64file::kNoteSlots))
            return;
        // The later notes move up one slot; the last slot keeps what it held.
        const auto from =
            file.begin() + std::ptrdiff_t(db::n64file::noteOffset(std::size_t(position)));
        const auto end =
            file.begin() + std::ptrdiff_t(db::n64file::noteOffset(db::n64file::kNoteSlots));
        std::copy(from, end, from - std::ptrdiff_t(db::kNoteSlotSize));
        return;
    }
    for (int block : blocks) {
        // Slot numbers run one behind block numbers: block 5 has slot 4. The check comes first, as
        // block 0 would wrap round to a huge unsigned slot.
        if (!ps::isSaveBlock(block))
            continue;
        std::ranges::fill(
            file.subspan(db::gme::noteOffset(std::size_t(block - 1)), db::kNoteSlotSize), Byte(0));
    }
}

bool FileMedium::commit(ChangeKind kind) {
    if (!m_file || !commitFileSide(m_side, *m_file, kind))
        return false;
    m_committed = true;
    return true;
}

int FileMedium::deleteQuestion() const {
    return m_side.mode == CardMode::N64 ? str::kDeleteInN64FileQuestion
                                        : str::kDeleteInGmeFileQuestion;
}

MediumPlace FileMedium::place() const {
    MediumPlace here;
    here.side = Side::File;
    here.mode = m_side.mode;
    here.filePath = normalPath(m_side.path);
    return here;
}

SaveMedium::PlaceRefusal FileMedium::refusePlace(const MediumPlace& recorded) {
    // place() records the path in normal form, so the current path is normalised too before the
    // two are compared.
    if (normalPath(m_side.path) != recorded.filePath)
        return {str::kUndeleteOtherFile, recorded.filePath};
    return {};
}

std::vector<Byte> FileMedium::lead() const {
    const ConstBytes file = bytes();
    const std::size_t size = std::min(file.size(), db::imageOffset(m_side.mode));
    return {file.begin(), file.begin() + std::ptrdiff_t(size)};
}

void FileMedium::putLead(ConstBytes lead) {
    if (!m_file)
        return;
    Bytes file = m_file->bytes();
    std::copy_n(lead.begin(), std::min(lead.size(), file.size()), file.begin());
}

} // namespace ombrel::ops
