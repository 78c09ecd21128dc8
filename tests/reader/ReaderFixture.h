#pragma once
// A reader talking to a virtual reader over a pseudo-terminal, with a recording line, a test
// clock and a scripted user.
#include "RecordingLine.h"
#include "TestClock.h"
#include "reader/Reader.h"
#include "support/ScriptedUser.h"
#include "vreader/PtyServer.h"
#include "vreader/VirtualReader.h"
#include <gtest/gtest.h>
#include <memory>

namespace ombrel::test {

// A virtual reader served on its own pty.
struct ServedReader {
    explicit ServedReader(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation,
                          Byte firmware = 0x44)
        : device(kind, firmware), server(device) {
        device.insert(kind == vreader::ReaderKind::PlayStation ? vreader::demoPlayStationCard()
                                                               : vreader::demoN64Pak());
        std::string error;
        started = server.start(error);
        EXPECT_TRUE(started) << error;
    }
    std::string path() const { return server.devicePath(); }

    vreader::VirtualReader device;
    vreader::PtyServer server;
    bool started = false;
};

class ReaderTest : public ::testing::Test {
protected:
    void makeReader(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation,
                    Byte firmware = 0x44) {
        served = std::make_unique<ServedReader>(kind, firmware);
        clock = std::make_unique<TestClock>();
        reader = std::make_unique<Reader>(line, *clock, user, 1234);
        reader->link().setPorts({served->path()});
    }
    // Finds the reader and passes the handshake, then forgets what that cost.
    void connect(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation) {
        makeReader(kind);
        ASSERT_TRUE(reader->link().FindReader(2));
        ASSERT_TRUE(reader->InitReader());
        forget();
    }
    void forget() {
        line.writes.clear();
        clock->sleeps.clear();
        served->device.resetCounters();
    }
    vreader::VirtualReader& device() { return served->device; }

    RecordingLine line;
    ScriptedUser user;
    std::unique_ptr<ServedReader> served;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<Reader> reader;
};

} // namespace ombrel::test
