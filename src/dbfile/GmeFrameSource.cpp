#include "dbfile/GmeFrameSource.h"
#include "dbfile/DbLayout.h"
#include <algorithm>

namespace ombrel::db::gme {

std::size_t GmeFrameSource::frameSize() const {
    return ps::kFrameSize;
}

bool GmeFrameSource::readFrame(unsigned frame, Bytes out) {
    std::fill(out.begin(), out.end(), Byte(0));
    if (frame >= ps::kFrameCount || out.size() < ps::kFrameSize)
        return false;
    DatabaseFile file;
    bool ok = file.open(m_path, DatabaseFile::Mode::Read) &&
              file.read(frameOffset(frame), out.first(ps::kFrameSize));
    m_lastError = file.error();
    return ok;
}

bool GmeFrameSource::writeFrame(unsigned frame, ConstBytes data) {
    if (frame >= ps::kFrameCount || data.size() < ps::kFrameSize)
        return false;
    DatabaseFile file;
    bool ok = file.open(m_path, DatabaseFile::Mode::ReadWrite, kFileSize) &&
              file.write(frameOffset(frame), data.first(ps::kFrameSize)) && file.flush();
    m_lastError = file.error();
    return ok;
}

} // namespace ombrel::db::gme
