#pragma once
// Time as the protocol sees it: a millisecond tick counter and a sleep. Tests substitute a
// clock of their own; the program uses SystemClock.
#include <chrono>
#include <cstdint>
#include <thread>

namespace ombrel {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like a 32-bit tick counter.
    virtual std::uint32_t tickMs() = 0;
    virtual void sleepMs(std::uint32_t ms) = 0;
};

class SystemClock : public Clock {
public:
    std::uint32_t tickMs() override {
        using namespace std::chrono;
        return std::uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleepMs(std::uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

} // namespace ombrel
