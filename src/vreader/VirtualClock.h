#pragma once
// Time that passes only when told: sleeps and the in-process line's waits move it forward, so a
// reader talking to the virtual reader in-process runs the protocol's budgets and pauses
// exactly, as fast as the machine allows, and never depends on the wall clock. Microsecond
// resolution, so that the line-rate model's answer times add up as they would on a real line.
#include "platform/Clock.h"
#include <atomic>
#include <chrono>
#include <cstdint>

namespace ombrel::vreader {

class VirtualClock : public Clock {
public:
    std::uint32_t tickMs() override { return std::uint32_t(m_nowUs.load() / 1000); }
    void sleepMs(std::uint32_t ms) override { advance(std::chrono::milliseconds(ms)); }

    std::chrono::microseconds now() const { return std::chrono::microseconds(m_nowUs.load()); }
    void advance(std::chrono::microseconds by) {
        if (by.count() > 0)
            m_nowUs += by.count();
    }
    // Moves the time on to `at` when that is later than now.
    void advanceTo(std::chrono::microseconds at) { advance(at - now()); }

private:
    std::atomic<std::int64_t> m_nowUs{0};
};

} // namespace ombrel::vreader
