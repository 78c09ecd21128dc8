/*
 * Fills a zeroed buffer of the full file size with the header and the system frames; the note
 * slots are never touched, so their leading 0 byte makes them empty notes.
 */
#include "dbfile/GmeNewFile.h"
#include "card/PsBlankCard.h"
#include "dbfile/GmeHeader.h"
#include <algorithm>

namespace ombrel::db::gme {

std::vector<Byte> emptyGmeFile() {
    std::vector<Byte> bytes(kFileSize, 0);
    Mirror states{};
    states.fill(ps::kNeverUsedBlock);
    // Entry 0 mirrors the first byte of the card's header frame, not a block state.
    states[ps::kHeaderFrame] = ps::kMagic0;
    DatabaseHeaderBytes header = gmeHeader(states, Mirror{});
    std::copy(header.begin(), header.end(), bytes.begin());

    ps::FrameBytes headerFrame = ps::blankSystemFrame(ps::kHeaderFrame);
    for (int b = 0; b < int(ps::kBlockCount); ++b)
        std::copy(headerFrame.begin(), headerFrame.end(),
                  bytes.begin() + std::ptrdiff_t(frameOffset(ps::frameOfBlock(b))));
    // Starts at 1 because the loop above already wrote frame 0, as the start of block 0.
    for (std::size_t f = 1; f < ps::kFramesPerBlock; ++f) {
        ps::FrameBytes frame = ps::blankSystemFrame(f);
        std::copy(frame.begin(), frame.end(), bytes.begin() + std::ptrdiff_t(frameOffset(f)));
    }
    return bytes;
}

std::optional<FileError> CreateGmeFile(FileStore& store, const std::filesystem::path& path) {
    return store.commit(path, emptyGmeFile());
}

} // namespace ombrel::db::gme
