/*
 * Packs block states and links into header bytes and unpacks them into directory tables. Both
 * directions must use the same offsets, 21 + k for states and 37 + k for links.
 */
#include "dbfile/GmeHeader.h"
#include <algorithm>

namespace ombrel::db::gme {

DatabaseHeaderBytes gmeHeader(const Mirror& stateMirror, const Mirror& linkMirror) {
    DatabaseHeaderBytes header = newDatabaseHeader();
    header[kRestorableOffset] = kRestorable;
    std::copy(stateMirror.begin(), stateMirror.end(), header.begin() + kStateMirrorOffset);
    // Entry 0 is skipped, so byte 37 keeps its value from newDatabaseHeader and the links fill
    // bytes 38 to 52.
    std::copy(linkMirror.begin() + ps::kFirstSaveBlock, linkMirror.end(),
              header.begin() + kLinkMirrorOffset + ps::kFirstSaveBlock);
    return header;
}

bool HeaderFromCard(FrameSource& card, DatabaseHeaderBytes& header) {
    const ps::DirectoryBytes bytes = ps::readDirectoryBytes(card, 0);
    // The header is filled even after a failed read; only the result tells.
    header = gmeHeader(bytes.state, bytes.link);
    return bytes.allRead();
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
