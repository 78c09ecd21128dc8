/*
 * Feeds written bytes to a virtual reader and hands its answers back by simulated time. write()
 * turns the delay of each chunk, which counts from the output before it, into an absolute due time
 * and queues the chunk in m_arrivals. read() takes bytes from the front of that queue and moves
 * the clock when it has to wait. m_lineFreeAt carries the end of the last output from one write to
 * the next, so a new answer starts after those still on their way.
 */
#include "vreader/InProcessLine.h"
#include <algorithm>

namespace ombrel::vreader {

namespace {

// A partly received command that sees no further byte for this long is forgotten, as the
// pseudo-terminal server does, so that a stray header cannot swallow the next command.
constexpr std::chrono::microseconds kPartialCommandTimeout = std::chrono::milliseconds(250);

} // namespace

bool InProcessLine::open(const std::string& device, std::string& error) {
    const auto it = m_devices.find(device);
    if (it == m_devices.end()) {
        error = "No such file or directory";
        return false;
    }
    if (m_device) {
        error = "Device or resource busy";
        return false;
    }
    m_device = it->second;
    m_device->resetInput();
    m_arrivals.clear();
    m_lineFreeAt = m_clock.now();
    return true;
}

void InProcessLine::close() {
    m_device = nullptr;
    m_arrivals.clear();
}

void InProcessLine::purge() {
    const auto now = m_clock.now();
    while (!m_arrivals.empty() && m_arrivals.front().due <= now)
        m_arrivals.pop_front();
}

std::size_t InProcessLine::write(const std::uint8_t* data, std::size_t length) {
    if (!m_device)
        return 0;
    const auto now = m_clock.now();
    // The test must come before m_lastInput is updated, or the gap would be zero at each write.
    if (m_device->hasPartialInput() && now - m_lastInput >= kPartialCommandTimeout)
        m_device->resetInput();
    m_lastInput = now;
    // With the line busy until 900 us and the time at 500 us, chunks delayed by 100 and 200 us
    // fall due at 1000 and 1200 us.
    auto at = std::max(now, m_lineFreeAt);
    for (OutputChunk& chunk : m_device->receive(ConstBytes(data, length))) {
        at += chunk.delay;
        m_arrivals.push_back({std::move(chunk.bytes), 0, at});
    }
    m_lineFreeAt = at;
    return length;
}

std::size_t InProcessLine::read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) {
    const std::chrono::microseconds wait = std::chrono::milliseconds(std::max(timeoutMs, 0));
    if (!m_device || m_arrivals.empty()) {
        m_clock.advance(wait);
        return 0;
    }
    const auto now = m_clock.now();
    // At 2000 us with an answer due at 5000 us, a 2 ms wait ends at 4000 us with nothing, while a
    // 3 ms wait stops at 5000 us and delivers.
    if (m_arrivals.front().due > now) {
        if (m_arrivals.front().due > now + wait) {
            m_clock.advance(wait);
            return 0;
        }
        m_clock.advanceTo(m_arrivals.front().due);
    }
    const auto arrived = m_clock.now();
    std::size_t got = 0;
    // One read may join several due chunks; a chunk that does not fit stays at the front, with
    // `taken` marking where the next read goes on.
    while (got < maxLength && !m_arrivals.empty() && m_arrivals.front().due <= arrived) {
        Arrival& a = m_arrivals.front();
        const std::size_t n = std::min(maxLength - got, a.bytes.size() - a.taken);
        std::copy_n(a.bytes.begin() + std::ptrdiff_t(a.taken), n, buffer + got);
        got += n;
        a.taken += n;
        if (a.taken == a.bytes.size())
            m_arrivals.pop_front();
    }
    return got;
}

} // namespace ombrel::vreader
