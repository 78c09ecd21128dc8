#include "vreader/PtyServer.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace ombrel::vreader {

namespace {

using Clock = std::chrono::steady_clock;

// A partly received command that sees no further byte for this long is forgotten, so that a
// stray header cannot swallow the next real command.
constexpr auto kPartialCommandTimeout = std::chrono::milliseconds(250);
constexpr std::size_t kReadBufferSize = 64 * 1024;
// Timer slack of the serving thread: answers are due to the microsecond, not to the 50 us that
// Linux grants a thread by default.
constexpr unsigned long kTimerSlackNs = 1000;

struct ScheduledChunk {
    std::vector<Byte> bytes;
    std::size_t written = 0;
    Clock::time_point due;
};

timespec toTimespec(Clock::duration d) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(d, Clock::duration::zero()))
            .count();
    return timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

struct PtyServer::Impl {
    VirtualReader& device;
    int master = -1;
    int slave = -1;
    int wake = -1;
    std::string path;
    std::thread thread;

    // Serving thread only.
    std::deque<ScheduledChunk> queue;
    Clock::time_point lineFreeAt{};
    Clock::time_point lastInput{};

    explicit Impl(VirtualReader& d) : device(d) {}

    void closeAll() {
        for (int* fd : {&master, &slave, &wake}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    void serve();
    bool writeDue();
    bool readInput();
    std::optional<Clock::time_point> nextWakeUp() const;
};

// Answers go out at absolute deadlines: each chunk is due its delay after the previous chunk,
// or after the moment its command was read when the line was idle, so rounding never adds up.
bool PtyServer::Impl::readInput() {
    Byte buffer[kReadBufferSize];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        const Clock::time_point now = Clock::now();
        lastInput = now;
        Clock::time_point at = std::max(now, lineFreeAt);
        for (OutputChunk& chunk : device.receive(ConstBytes(buffer, std::size_t(n)))) {
            at += chunk.delay;
            queue.push_back({std::move(chunk.bytes), 0, at});
        }
        lineFreeAt = at;
        if (std::size_t(n) < sizeof buffer)
            return true;
    }
}

// Writes every chunk that is due; false when the pty cannot take more right now.
bool PtyServer::Impl::writeDue() {
    const Clock::time_point now = Clock::now();
    while (!queue.empty() && queue.front().due <= now) {
        ScheduledChunk& c = queue.front();
        while (c.written < c.bytes.size()) {
            const ssize_t n =
                ::write(master, c.bytes.data() + c.written, c.bytes.size() - c.written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return false;
                c.written = c.bytes.size(); // the line is gone; drop the answer
                break;
            }
            c.written += std::size_t(n);
        }
        queue.pop_front();
    }
    return true;
}

std::optional<Clock::time_point> PtyServer::Impl::nextWakeUp() const {
    std::optional<Clock::time_point> at;
    if (!queue.empty())
        at = queue.front().due;
    if (device.hasPartialInput()) {
        const Clock::time_point forget = lastInput + kPartialCommandTimeout;
        at = at ? std::min(*at, forget) : forget;
    }
    return at;
}

void PtyServer::Impl::serve() {
    ::prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    for (;;) {
        const bool writable = writeDue();
        if (device.hasPartialInput() && Clock::now() - lastInput >= kPartialCommandTimeout)
            device.resetInput();

        pollfd fds[2] = {{master, short(POLLIN | (writable ? 0 : POLLOUT)), 0}, {wake, POLLIN, 0}};
        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (const auto at = nextWakeUp(); at && writable) {
            timeout = toTimespec(*at - Clock::now());
            timeoutPtr = &timeout;
        }
        const int ready = ::ppoll(fds, 2, timeoutPtr, nullptr);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & POLLIN) {
            if (!readInput())
                return;
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Nothing to read but a hang-up: wait briefly instead of spinning on it.
            timespec pause = toTimespec(std::chrono::milliseconds(5));
            ::ppoll(&fds[1], 1, &pause, nullptr);
        }
    }
}

PtyServer::PtyServer(VirtualReader& device) : m_impl(std::make_unique<Impl>(device)) {}

PtyServer::~PtyServer() {
    stop();
}

bool PtyServer::start(std::string& error) {
    Impl& d = *m_impl;
    if (d.thread.joinable()) {
        error = "already serving";
        return false;
    }
    if (::openpty(&d.master, &d.slave, nullptr, nullptr, nullptr) < 0) {
        error = systemError("openpty");
        return false;
    }
    termios tio{};
    char name[128] = {};
    if (::tcgetattr(d.slave, &tio) < 0 ||
        (::cfmakeraw(&tio), ::tcsetattr(d.slave, TCSANOW, &tio)) < 0 ||
        ::ptsname_r(d.master, name, sizeof name) != 0 ||
        ::fcntl(d.master, F_SETFL, ::fcntl(d.master, F_GETFL) | O_NONBLOCK) < 0 ||
        ::fcntl(d.master, F_SETFD, FD_CLOEXEC) < 0 || ::fcntl(d.slave, F_SETFD, FD_CLOEXEC) < 0) {
        error = systemError("pty set-up");
        d.closeAll();
        return false;
    }
    d.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d.wake < 0) {
        error = systemError("eventfd");
        d.closeAll();
        return false;
    }
    d.path = name;
    d.queue.clear();
    d.lineFreeAt = {};
    d.thread = std::thread([&d] { d.serve(); });
    return true;
}

void PtyServer::stop() {
    Impl& d = *m_impl;
    if (d.thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(d.wake, &one, sizeof one);
        d.thread.join();
    }
    d.closeAll();
}

std::string PtyServer::devicePath() const {
    return m_impl->path;
}

} // namespace ombrel::vreader
