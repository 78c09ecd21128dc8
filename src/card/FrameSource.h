#pragma once
// Where the card layouts read and write their frames: the reader (one frame per command), or a
// card image in memory or in a database file. Frames are 128 bytes on a PlayStation card and
// 256-byte pages on an N64 pak.
#include "platform/Bytes.h"
#include <algorithm>
#include <cstddef>

namespace ombrel {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual std::size_t frameSize() const = 0;
    // Reads one frame into out (frameSize() bytes). On failure returns false; out then holds
    // whatever the source had (zeros at worst), never bytes of another frame read earlier.
    [[nodiscard]] virtual bool readFrame(unsigned frame, Bytes out) = 0;
    // Writes one frame (the first frameSize() bytes of data). False when it was not written.
    [[nodiscard]] virtual bool writeFrame(unsigned frame, ConstBytes data) = 0;
};

// A whole card image held in memory. A source made by readOnly() refuses every write.
class MemoryFrameSource : public FrameSource {
public:
    MemoryFrameSource(Bytes image, std::size_t frameSize)
        : m_image(image), m_writable(image.data()), m_frameSize(frameSize) {}
    static MemoryFrameSource readOnly(ConstBytes image, std::size_t frameSize) {
        return MemoryFrameSource(ReadOnly{}, image, frameSize);
    }
    std::size_t frameSize() const override { return m_frameSize; }
    [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override {
        std::fill(out.begin(), out.end(), Byte(0));
        std::size_t at = std::size_t(frame) * m_frameSize;
        if (at + m_frameSize > m_image.size() || out.size() < m_frameSize)
            return false;
        std::copy_n(m_image.begin() + at, m_frameSize, out.begin());
        return true;
    }
    [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override {
        std::size_t at = std::size_t(frame) * m_frameSize;
        if (!m_writable || at + m_frameSize > m_image.size() || data.size() < m_frameSize)
            return false;
        std::copy_n(data.begin(), m_frameSize, m_writable + at);
        return true;
    }

private:
    struct ReadOnly {};
    MemoryFrameSource(ReadOnly, ConstBytes image, std::size_t frameSize)
        : m_image(image), m_writable(nullptr), m_frameSize(frameSize) {}

    ConstBytes m_image;
    Byte* m_writable; // the same bytes as m_image; null when read-only
    std::size_t m_frameSize;
};

} // namespace ombrel
