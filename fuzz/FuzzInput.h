#pragma once
// Helpers shared by the fuzz targets: reading the fuzz input piece by piece, spreading it over
// the parts of a card image or file that the parsers look at, and invariant checks that abort
// (which libFuzzer reports as a finding).
#include "platform/Bytes.h"
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ombrel::fuzz {

inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The fuzz input, taken from the front. Past its end every byte reads as 0.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t remaining() const { return m_size - m_at; }
    Byte takeByte() { return m_at < m_size ? m_data[m_at++] : Byte(0); }
    // Copies up to out.size() bytes into out; the rest of out is left as it was.
    std::size_t takeInto(Bytes out) {
        std::size_t n = std::min(out.size(), remaining());
        // memcpy rather than std::copy_n: under the address sanitizer the memmove that a copy
        // becomes goes byte by byte.
        if (n > 0)
            std::memcpy(out.data(), m_data + m_at, n);
        m_at += n;
        return n;
    }
    // The next length bytes, fewer when the input ends first.
    ConstBytes takeUpTo(std::size_t length) {
        ConstBytes part(m_data + m_at, std::min(length, remaining()));
        m_at += part.size();
        return part;
    }
    ConstBytes takeRest() {
        ConstBytes rest(m_data + m_at, remaining());
        m_at = m_size;
        return rest;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A part of a buffer that the input is copied into.
struct Region {
    std::size_t offset;
    std::size_t size;
};

// Fills the regions in order from the input, as far as it goes. Parsers read only a few small
// parts of a large image; this puts the input where they look instead of at the image's start.
inline void spreadInto(Bytes buffer, FuzzInput& input, const std::vector<Region>& regions) {
    for (const Region& r : regions) {
        if (r.offset >= buffer.size())
            continue;
        input.takeInto(buffer.subspan(r.offset, std::min(r.size, buffer.size() - r.offset)));
    }
}

// Zeroes the regions: for a buffer kept from run to run whose other bytes are never touched.
inline void clearRegions(Bytes buffer, const std::vector<Region>& regions) {
    for (const Region& r : regions)
        if (r.offset < buffer.size()) {
            auto part = buffer.subspan(r.offset, std::min(r.size, buffer.size() - r.offset));
            std::fill(part.begin(), part.end(), Byte(0));
        }
}

// A file length near the layout's size: mostly the exact size, otherwise anything from empty
// to a little longer than the layout.
inline std::size_t pickFileLength(FuzzInput& input, std::size_t layoutSize) {
    constexpr Byte kOtherLength = 0x80;
    constexpr std::size_t kBeyondLayout = 1024;
    if ((input.takeByte() & kOtherLength) == 0)
        return layoutSize;
    std::size_t value = input.takeByte();
    value = (value << 8) | input.takeByte();
    value = (value << 8) | input.takeByte();
    return value % (layoutSize + kBeyondLayout + 1);
}

} // namespace ombrel::fuzz
