#pragma once
// A clock for reader tests: the system's tick counter, optionally running faster,
// and sleeps that are logged and pass at once (they move the tick counter forward instead).
#include "platform/Clock.h"
#include <cstdint>
#include <vector>

namespace ombrel::test {

class TestClock : public Clock {
public:
    TestClock() : m_systemBase(m_system.tickMs()), m_base(m_systemBase) {}

    std::uint32_t tickMs() override {
        return m_base + (m_system.tickMs() - m_systemBase) * m_speed + m_slept;
    }
    // From now on the tick counter runs `speed` times faster than the system's.
    void setSpeed(std::uint32_t speed) {
        std::uint32_t now = m_system.tickMs();
        m_base += (now - m_systemBase) * m_speed;
        m_systemBase = now;
        m_speed = speed;
    }
    void sleepMs(std::uint32_t ms) override {
        sleeps.push_back(ms);
        m_slept += ms;
    }
    int sleepsOf(std::uint32_t ms) const {
        int n = 0;
        for (auto s : sleeps)
            n += s == ms;
        return n;
    }

    std::vector<std::uint32_t> sleeps;

private:
    SystemClock m_system;
    std::uint32_t m_systemBase;
    std::uint32_t m_base;
    std::uint32_t m_speed = 1;
    std::uint32_t m_slept = 0;
};

} // namespace ombrel::test
