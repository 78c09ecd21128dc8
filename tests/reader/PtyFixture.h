#pragma once
// A virtual reader served on a pseudo-terminal of its own: for the few end-to-end tests that
// go through a real serial port.
#include "vreader/PtyServer.h"
#include "vreader/VirtualReader.h"
#include <gtest/gtest.h>
#include <string>

namespace ombrel::test {

struct ServedReader {
    explicit ServedReader(vreader::ReaderKind kind = vreader::ReaderKind::PlayStation,
                          Byte firmware = 0x44)
        : device(kind, firmware), server(device) {
        if (!device.insert(kind == vreader::ReaderKind::PlayStation ? vreader::demoPlayStationCard()
                                                                    : vreader::demoN64Pak()))
            ADD_FAILURE() << "the demo card was not taken";
        std::string error;
        started = server.start(error);
        EXPECT_TRUE(started) << error;
    }
    std::string path() const { return server.devicePath(); }

    vreader::VirtualReader device;
    vreader::PtyServer server;
    bool started = false;
};

} // namespace ombrel::test
