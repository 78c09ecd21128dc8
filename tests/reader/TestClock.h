#pragma once
// A clock for reader tests: virtual time that the in-process line and every sleep move forward,
// with the sleeps logged so that tests can check the protocol's pauses.
#include "vreader/VirtualClock.h"
#include <cstdint>
#include <vector>

namespace ombrel::test {

class TestClock : public vreader::VirtualClock {
public:
    void sleepMs(std::uint32_t ms) override {
        sleeps.push_back(ms);
        VirtualClock::sleepMs(ms);
    }
    int sleepsOf(std::uint32_t ms) const {
        int n = 0;
        for (auto s : sleeps)
            n += s == ms;
        return n;
    }

    std::vector<std::uint32_t> sleeps;
};

} // namespace ombrel::test
