#pragma once
// What the reader benchmarks share: a serial line that counts the bytes crossing it both ways,
// a user who answers every question with its "go ahead" button, and a timed run compared with
// the least time its bytes need on the wire at 38,400 baud.
#include "ops/Operation.h"
#include "platform/Clock.h"
#include "tests/support/ForwardingSerialLine.h"
#include "platform/UserInteraction.h"
#include "reader/Protocol.h"
#include "reader/QtSerialLine.h"
#include "reader/Reader.h"
#include "vreader/PtyServer.h"
#include <chrono>
#include <cstdio>
#include <string>

namespace ombrel::bench {

inline constexpr int kBaud = protocol::kBaudRates[protocol::kBaudIndex38400];
inline constexpr double kBitsPerByte = 10; // start bit, 8 data bits, stop bit

// The serial line with a count of the bytes that crossed it both ways.
class CountingLine : public ForwardingSerialLine {
public:
    CountingLine() : ForwardingSerialLine(m_port) {}

    std::size_t write(const std::uint8_t* data, std::size_t length) override {
        const std::size_t n = ForwardingSerialLine::write(data, length);
        bytes += n;
        return n;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength, int timeoutMs) override {
        const std::size_t n = ForwardingSerialLine::read(buffer, maxLength, timeoutMs);
        bytes += n;
        return n;
    }

    std::size_t bytes = 0;

private:
    // Bound by the base before it is built, used only after.
    QtSerialLine m_port;
};

// Answers every question with its "go ahead" button and shows nothing.
class GoAheadUser : public SilentUser {
public:
    Answer showMessage(const Message& m) override { return positiveAnswer(m.buttons); }
};

// A virtual reader served on a pseudo-terminal, and a reader found on it at 38,400 baud whose
// operations answer every question with "go ahead".
class PtyBench {
public:
    explicit PtyBench(vreader::VirtualReader& device) : server(device) {}

    // False, after saying why on standard error, when the reader could not be found.
    bool connect() {
        std::string error;
        if (!server.start(error)) {
            std::fprintf(stderr, "virtual reader: %s\n", error.c_str());
            return false;
        }
        reader.link().setPorts({server.devicePath()});
        if (!reader.link().FindReader(protocol::kBaudIndex38400) || !reader.InitReader()) {
            std::fprintf(stderr, "the virtual reader did not answer\n");
            return false;
        }
        reader.setReaderState(ReaderState::Found);
        return true;
    }

    vreader::PtyServer server;
    CountingLine line;
    SystemClock clock;
    Reader reader{line, clock, 1};
    GoAheadUser user;
    ops::CancelToken cancel;
    ops::OperationContext context{reader, user, cancel};
};

struct Run {
    bool ok = false;
    double seconds = 0;
    std::size_t bytes = 0;
};

template <class Work> Run timed(CountingLine& line, Work&& work) {
    line.bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    Run run;
    run.ok = work();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.bytes = line.bytes;
    return run;
}

// One line: the unthrottled time, the time at the line rate, the wire minimum of the paced run's
// bytes and the ratio of the two.
inline void print(const char* what, const char* media, const Run& fast, const Run& paced) {
    const double wire = double(paced.bytes) * kBitsPerByte / kBaud;
    std::printf("%s %s: unthrottled %.3f s; at %d baud %.3f s, wire minimum %.3f s, ratio %.4f\n",
                what, media, fast.seconds, kBaud, paced.seconds, wire, paced.seconds / wire);
}

} // namespace ombrel::bench
