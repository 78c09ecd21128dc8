#include "dbfile/GmeHeader.h"
#include <algorithm>

namespace ombrel::db::gme {

DatabaseHeaderBytes gmeHeader(const Mirror& stateMirror, const Mirror& linkMirror) {
    DatabaseHeaderBytes header = newDatabaseHeader();
    header[kRestorableOffset] = kRestorable;
    std::copy(stateMirror.begin(), stateMirror.end(), header.begin() + kStateMirrorOffset);
    std::copy(linkMirror.begin() + ps::kFirstSaveBlock, linkMirror.end(),
              header.begin() + kLinkMirrorOffset + ps::kFirstSaveBlock);
    return header;
}

bool HeaderFromCard(FrameSource& card, DatabaseHeaderBytes& header) {
    Mirror states{};
    Mirror links{};
    bool allRead = true;
    std::array<Byte, ps::kFrameSize> frame;
    for (std::size_t k = 0; k < ps::kBlockCount; ++k) {
        frame.fill(0);
        if (!card.readFrame(unsigned(k), frame)) {
            frame.fill(0);
            allRead = false;
        }
        states[k] = frame[ps::kDirStateOffset];
        links[k] = frame[ps::kDirLinkOffset];
    }
    header = gmeHeader(states, links);
    return allRead;
}

void tablesFromHeader(std::span<const Byte, kHeaderSize> header, ps::DirectoryTables& tables) {
    tables.DisplayOrder.fill(ps::kNoBlock);
    tables.FreeList.fill(ps::kNoBlock);
    for (std::size_t b = ps::kFirstSaveBlock; b <= std::size_t(ps::kLastSaveBlock); ++b) {
        tables.state[b] = header[kStateMirrorOffset + b];
        tables.link[b] = header[kLinkMirrorOffset + b];
    }
    ps::buildDisplayOrder(tables);
}

} // namespace ombrel::db::gme
