#include "ops/CardDirectory.h"

namespace ombrel::ops {

bool readPsCardDirectory(FrameSource& card, PsCardDirectory& directory) {
    for (std::size_t k = 0; k < directory.frames.size(); ++k)
        if (!card.readFrame(unsigned(k), directory.frames[k]))
            return false;
    // The tables come from the frames just read, as the scan that starts a paste builds them.
    MemoryFrameSource frames = MemoryFrameSource::readOnly(
        ConstBytes(directory.frames.front().data(), directory.frames.size() * ps::kFrameSize),
        ps::kFrameSize);
    ps::DirectoryTables unused;
    return ps::ScanPasteTables(frames, unused, directory.tables);
}

bool readPakCardDirectory(FrameSource& card, PakCardDirectory& directory, bool withFreePages) {
    if (!readPakDirectory(card, directory.tables))
        return false;
    BuildPakTables(directory.tables, directory.pak, withFreePages);
    return true;
}

} // namespace ombrel::ops
