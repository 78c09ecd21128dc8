#include "dbfile/GmeFrameSource.h"
#include "dbfile/DbLayout.h"
#include <algorithm>

namespace ombrel::db::gme {

namespace {

// The image part of the bytes; frames beyond the end of shorter bytes do not read.
template <typename Span> Span imageOf(Span file) {
    Span image = file.subspan(std::min(kImageOffset, file.size()));
    return image.first(std::min(ps::kCardSize, image.size()));
}

} // namespace

MemoryFrameSource imageFrames(Bytes file) {
    return MemoryFrameSource(imageOf(file), ps::kFrameSize);
}

MemoryFrameSource readOnlyImageFrames(ConstBytes file) {
    return MemoryFrameSource::readOnly(imageOf(file), ps::kFrameSize);
}

} // namespace ombrel::db::gme
