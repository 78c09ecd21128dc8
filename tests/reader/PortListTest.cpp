/*
 * Checks the choice and order of serial ports and the text form of a firmware byte, all as plain
 * functions on values, so no device is needed.
 */
#include "reader/PortList.h"
#include "reader/FirmwareText.h"
#include <gtest/gtest.h>

namespace ombrel {
namespace {

using List = std::vector<std::string>;

TEST(PortList, CommandLineThenSettingsThenSystem) {
    const List system = {"/dev/ttyS0", "/dev/ttyUSB0"};
    EXPECT_EQ(resolvePorts({"/dev/a", "/dev/b"}, {"/dev/s"}, system), (List{"/dev/a", "/dev/b"}));
    // Empty entries in the settings are dropped.
    EXPECT_EQ(resolvePorts({}, {"/dev/s", ""}, system), (List{"/dev/s"}));
    EXPECT_EQ(resolvePorts({}, {}, system), (List{"/dev/ttyUSB0", "/dev/ttyS0"}));
    EXPECT_EQ(resolvePorts({}, {}, {}), List{});
    // No more than four ports are kept, even when given explicitly.
    EXPECT_EQ(resolvePorts({"1", "2", "3", "4", "5"}, {}, {}), (List{"1", "2", "3", "4"}));
}

TEST(PortList, UsbAdaptersComeFirstAndNumbersSortAsNumbers) {
    const List system = {"/dev/ttyS1",   "/dev/ttyS0",   "/dev/ttyUSB10", "/dev/ttyAMA0",
                         "/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyS10",   "/dev/ttyS2"};
    // The number is compared as a number, so ttyUSB2 precedes ttyUSB10, which plain text order
    // would reverse.
    EXPECT_EQ(orderSystemPorts(system),
              (List{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyAMA0", "/dev/ttyS0",
                    "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"}));
    EXPECT_EQ(resolvePorts({}, {}, system),
              (List{"/dev/ttyACM0", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyAMA0"}));
}

TEST(FirmwareText, FieldsAreMajorMinorSubMinor) {
    // The byte splits into 2, 4 and 2 bits: 0x44 is 01 0001 00, giving 1, 1 and 0. 0xFF gives 3,
    // 15 and 3, printed without a separator as 3.153.
    EXPECT_EQ(firmwareText(0x44), "1.10");
    EXPECT_EQ(firmwareText(0x43), "1.03");
    EXPECT_EQ(firmwareText(0xFF), "3.153");
    EXPECT_EQ(firmwareText(0x00), "0.00");
}

} // namespace
} // namespace ombrel
