/*
 * Moves single card frames through the reader. Both commands reset the kept answer code, check
 * buffer size and frame number, run the command and then take the new code from the reader's
 * receive buffer, so the code never stems from an earlier call.
 */
#include "ops/ReaderFrameSource.h"
#include <algorithm>
#include <limits>

namespace ombrel::ops {

namespace {

bool isFrameNumber(unsigned frame) {
    return frame <= std::numeric_limits<std::uint16_t>::max();
}

} // namespace

bool ReaderFrameSource::readFrame(unsigned frame, Bytes out) {
    const std::size_t size = frameSize();
    // Cleared before the checks, so a false return leaves zeros in out.
    std::fill(out.begin(), out.end(), Byte(0));
    m_lastAnswerCode = protocol::kNoAnswer;
    if (out.size() < size || !isFrameNumber(frame))
        return false;
    const bool read = m_reader.ReadFrame(std::uint16_t(frame));
    // Taken after failures too: callers need the code most then.
    takeAnswerCode();
    if (read)
        std::copy_n(m_reader.AnswerData().begin(), size, out.begin());
    return read;
}

bool ReaderFrameSource::writeFrame(unsigned frame, ConstBytes data) {
    m_lastAnswerCode = protocol::kNoAnswer;
    if (data.size() < frameSize() || !isFrameNumber(frame))
        return false;
    const bool written = m_reader.WriteFrame(std::uint16_t(frame), data);
    takeAnswerCode();
    return written;
}

void ReaderFrameSource::takeAnswerCode() {
    const ReaderLink& link = m_reader.link();
    m_lastAnswerCode =
        link.hasAnswerMarks() ? link.at(protocol::kAnswerCodeOffset) : protocol::kNoAnswer;
}

} // namespace ombrel::ops
