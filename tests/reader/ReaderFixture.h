#pragma once
// A reader talking to a virtual reader in-process, on virtual time: a recording line over the
// in-process line, a test clock and a scripted user.
#include "RecordingLine.h"
#include "TestClock.h"
#include "reader/Reader.h"
#include "support/ScriptedUser.h"
#include "vreader/InProcessLine.h"
#include "vreader/VirtualReader.h"
#include <gtest/gtest.h>
#include <memory>

namespace ombrel::test {

// A virtual reader holding the demo card or pak of its kind.
inline std::unique_ptr<vreader::VirtualReader>
demoDevice(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation, Byte firmware = 0x44) {
    auto device = std::make_unique<vreader::VirtualReader>(kind, firmware);
    if (!device->insert(kind == vreader::ReaderKind::PlayStation ? vreader::demoPlayStationCard()
                                                                 : vreader::demoN64Pak()))
        ADD_FAILURE() << "the demo card was not taken";
    return device;
}

class ReaderTest : public ::testing::Test {
protected:
    static constexpr const char* kPort = vreader::InProcessLine::kDefaultPort;

    void makeReader(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation,
                    Byte firmware = 0x44) {
        inner.close();
        m_device = demoDevice(kind, firmware);
        inner.attach(kPort, *m_device);
        line.writes.clear();
        clock.sleeps.clear();
        reader = std::make_unique<Reader>(line, clock, 1234);
        reader->link().setPorts({kPort});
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
        clock.sleeps.clear();
        m_device->resetCounters();
    }
    vreader::VirtualReader& device() { return *m_device; }

    TestClock clock;
    vreader::InProcessLine inner{clock};
    RecordingLine line{inner};
    ScriptedUser user;
    std::unique_ptr<Reader> reader;

private:
    std::unique_ptr<vreader::VirtualReader> m_device;
};

} // namespace ombrel::test
