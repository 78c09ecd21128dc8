#pragma once
// What the reader benchmarks share: a serial line that counts the commands and the bytes crossing
// it both ways, a user who answers every question with its "go ahead" button, a reader found on
// the virtual reader either on a pseudo-terminal (real time) or in this process (virtual time),
// and a timed run compared with the least time its bytes need on the wire at 38,400 baud.
#include "ops/Operation.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "reader/Protocol.h"
#include "reader/QtSerialLine.h"
#include "reader/Reader.h"
#include "tests/support/ForwardingSerialLine.h"
#include "vreader/InProcessLine.h"
#include "vreader/PtyServer.h"
#include "vreader/VirtualClock.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ombrel::bench {

inline constexpr int kBaud = protocol::kBaudRates[protocol::kBaudIndex38400];

// A step of a benchmark's set-up that must go through; the benchmark ends when it does not.
inline void require(bool done, const char* what) {
    if (!done) {
        std::fprintf(stderr, "set-up failed: %s\n", what);
        std::exit(1);
    }
}
inline constexpr double kBitsPerByte = 10; // start bit, 8 data bits, stop bit

// A serial line with a count of the bytes that crossed it both ways, and of the commands sent
// (every command goes out in one write).
class CountingLine : public ForwardingSerialLine {
public:
    explicit CountingLine(SerialLine& port) : ForwardingSerialLine(port) {}

    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        const std::size_t n = ForwardingSerialLine::write(data, length);
        bytes += n;
        ++commands;
        return n;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        const std::size_t n = ForwardingSerialLine::read(buffer, maxLength, timeoutMs);
        bytes += n;
        return n;
    }

    void resetCounts() {
        bytes = 0;
        commands = 0;
    }

    std::size_t bytes = 0;
    std::size_t commands = 0;
};

// Answers every question with its "go ahead" button and shows nothing.
class GoAheadUser : public SilentUser {
public:
    Answer showMessage(const Message& m) override { return positiveAnswer(m.buttons); }
};

// A reader on a counting line over `port`, whose operations answer every question with
// "go ahead".
struct ReaderSession {
    ReaderSession(SerialLine& port, Clock& clock) : line(port), reader(line, clock, 1) {}

    // Finds the reader on `device` at 38,400 baud. False, after saying why on standard error,
    // when it did not answer.
    bool connect(const std::string& device) {
        reader.link().setPorts({device});
        if (!reader.link().FindReader(protocol::kBaudIndex38400) || !reader.InitReader()) {
            std::fprintf(stderr, "the virtual reader did not answer on %s\n", device.c_str());
            return false;
        }
        reader.setReaderState(ReaderState::Found);
        return true;
    }

    CountingLine line;
    Reader reader;
    GoAheadUser user;
    ops::CancelToken cancel;
    ops::OperationContext context{reader, user, cancel};
};

// The virtual reader served on a pseudo-terminal, in real time.
struct PtyBench {
    explicit PtyBench(vreader::VirtualReader& device) : server(device) {}

    bool connect() {
        std::string error;
        if (!server.start(error)) {
            std::fprintf(stderr, "virtual reader: %s\n", error.c_str());
            return false;
        }
        return session.connect(server.devicePath());
    }

    vreader::PtyServer server;
    QtSerialLine port;
    SystemClock clock;
    ReaderSession session{port, clock};
};

// The virtual reader in this process, on virtual time: a run takes the time the line-rate model
// and the reader's own waits add up to, whatever the machine is doing.
struct InProcessBench {
    explicit InProcessBench(vreader::VirtualReader& device) : port(device, clock) {}

    bool connect() { return session.connect(vreader::InProcessLine::kDefaultPort); }

    vreader::VirtualClock clock;
    vreader::InProcessLine port;
    ReaderSession session{port, clock};
};

struct Run {
    bool ok = false;
    double seconds = 0;
    std::size_t bytes = 0;
    std::size_t commands = 0;

    double wireSeconds() const { return double(bytes) * kBitsPerByte / kBaud; }
};

// Runs work, timed by `now` (seconds on some clock), with the commands and bytes it exchanged.
template <class Work, class Now> Run measured(CountingLine& line, Work&& work, Now&& now) {
    line.resetCounts();
    const double start = now();
    Run run;
    run.ok = work();
    run.seconds = now() - start;
    run.bytes = line.bytes;
    run.commands = line.commands;
    return run;
}

// Work timed on the wall clock.
template <class Work> Run timed(CountingLine& line, Work&& work) {
    return measured(line, work, [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    });
}

// Work timed on the in-process reader's virtual clock.
template <class Work> Run modelled(InProcessBench& bench, Work&& work) {
    return measured(bench.session.line, work,
                    [&] { return std::chrono::duration<double>(bench.clock.now()).count(); });
}

// One line: the unthrottled time, the time at the line rate, the wire minimum of the paced run's
// bytes and the ratio of the two.
inline void print(const char* what, const char* media, const Run& fast, const Run& paced) {
    std::printf("%s %s: unthrottled %.3f s; at %d baud %.3f s, wire minimum %.3f s (%zu commands, "
                "%zu bytes), ratio %.4f\n",
                what, media, fast.seconds, kBaud, paced.seconds, paced.wireSeconds(),
                paced.commands, paced.bytes, paced.seconds / paced.wireSeconds());
}

} // namespace ombrel::bench
