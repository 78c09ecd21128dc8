#pragma once
// The card image inside the bytes of a .GME file, frame by frame. DatabaseFile gives the bytes
// of the whole layout, a short file padded with zeros; frames past the end of shorter bytes do
// not read.
#include "card/FrameSource.h"

namespace ombrel::db::gme {

// Frames that read and write the image in place.
MemoryFrameSource imageFrames(Bytes file);
// Frames that only read; every write is refused.
MemoryFrameSource readOnlyImageFrames(ConstBytes file);

} // namespace ombrel::db::gme
