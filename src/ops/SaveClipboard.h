#pragma once
// The one copied save: what a copy on either side (card or database file) fills and a paste on
// either side reads. A save copied from the card pastes into a file and the other way round with
// the same fields, because a database file holds the card's own frames and pages.
//
// PlayStation: the source's frame 0 (card) or first 128 bytes (file), then the save's blocks in
// chain order, 8,192 bytes each, and the directory frame of every block. N64: the note's pages in
// chain order, 256 bytes each, the source page numbers and the note's 32-byte note table entry.
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ombrel::ops {

class SaveClipboard {
public:
    static constexpr std::size_t kLeadSize = 128;   // frame 0 / the file's first bytes
    static constexpr std::size_t kBlockSize = 8192; // one PlayStation block: 64 frames
    static constexpr std::size_t kDirectoryFrameSize = 128;
    static constexpr std::size_t kMaxBlocks = 15;
    static constexpr std::size_t kPageSize = 256; // one N64 page
    static constexpr std::size_t kMaxPages = 123;
    static constexpr std::size_t kNoteEntrySize = 32;
    static constexpr Byte kNoPage = 254; // an unused page-list entry

    // Paste is offered only while this is set: set when a copy starts on either side (and kept
    // after a copy that failed), cleared at start-up and after a delete.
    bool hasSave = false;
    CardMode mode = CardMode::Unknown;

    // PlayStation. `length` is 128 + 8,192 x blocks once a copy completed, 0 while it runs or
    // after it failed; a paste takes length / 8,192 blocks.
    std::vector<Byte> data; // lead + blocks (PlayStation) or pages (N64, no lead)
    std::size_t length = 0;
    std::vector<std::array<Byte, kDirectoryFrameSize>> directoryFrames;

    // N64. The page list holds the source page numbers in chain order; its size is the note's page
    // count for a paste.
    std::vector<Byte> pageList;
    std::array<Byte, kNoteEntrySize> noteEntry{};

    std::size_t psBlockCount() const { return length / kBlockSize; }
    std::size_t n64PageCount() const { return pageList.size(); }

    // True when a paste has a complete save to write.
    bool holdsCompleteSave() const {
        if (mode == CardMode::PlayStation)
            return psBlockCount() > 0 && directoryFrames.size() >= psBlockCount() &&
                   data.size() >= kLeadSize + psBlockCount() * kBlockSize;
        if (mode == CardMode::N64)
            return !pageList.empty() && data.size() >= pageList.size() * kPageSize;
        return false;
    }

    // A copy starting: the old contents go, hasSave is set.
    void startCopy(CardMode newMode) {
        mode = newMode;
        hasSave = true;
        data.clear();
        length = 0;
        directoryFrames.clear();
        pageList.clear();
        noteEntry.fill(0);
    }
};

} // namespace ombrel::ops
