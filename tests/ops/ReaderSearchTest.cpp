// A search that finds no reader says for each port tried what happened there and, where the
// cause is known, what to do. The ports are in-process: a name with nothing attached fails to
// open, a muted device does not answer; what the system says of them comes from a fake probe.
#include "ops/ReaderSearch.h"
#include "reader/ReaderFixture.h"
#include "res/PortTexts.h"
#include "res/StringTable.h"
#include <map>
#include <string>
#include <vector>

namespace ombrel::test {
namespace {

class FakeProbe : public PortProbe {
public:
    PortFacts inspectPort(const std::string& device, bool opened) override {
        asked.push_back({device, opened});
        const auto it = ports.find(device);
        return it == ports.end() ? PortFacts{} : it->second;
    }
    AdapterFacts inspectAdapters() override { return adapters; }

    std::map<std::string, PortFacts> ports;
    AdapterFacts adapters;
    std::vector<std::pair<std::string, bool>> asked;
};

PortFacts facts(PortFacts::Access access, std::string group = {}, bool inGroup = false,
                bool listed = false, std::vector<std::string> holders = {}) {
    PortFacts f;
    f.access = access;
    f.group = std::move(group);
    f.inGroup = inGroup;
    f.groupListsUser = listed;
    f.holders = std::move(holders);
    return f;
}

std::string told(int id, int com, const std::string& device, const std::string& more = {}) {
    return str::format(id, {std::to_string(com), device, more});
}

class ReaderSearchTest : public ReaderTest {
protected:
    // The details of the "not found" message after a first search over these ports, where
    // "/dev/silent" holds a reader that does not answer and other names hold nothing.
    std::string detailsOfSearch(const std::vector<std::string>& ports, bool withProbe = true) {
        makeReader();
        inner.close();
        inner.attach("/dev/silent", *m_silent);
        vreader::Faults mute;
        mute.noAnswer = true;
        m_silent->setFaults(mute);
        reader->link().setPorts(ports);
        if (withProbe)
            reader->link().setPortProbe(&probe);
        user.messages.clear();
        EXPECT_FALSE(ops::detectReader(*reader, user));
        EXPECT_EQ(user.messages.size(), 1u);
        if (user.messages.empty())
            return {};
        EXPECT_EQ(user.messages[0].text, str::text(str::kReaderNotFound));
        return user.messages[0].details;
    }

    FakeProbe probe;

private:
    std::unique_ptr<vreader::VirtualReader> m_silent = demoDevice();
};

TEST_F(ReaderSearchTest, EachCauseOfAFailedPortGivesItsText) {
    using A = PortFacts::Access;
    const std::string usb = "/dev/ttyUSB0";
    const struct {
        const char* name;
        PortFacts facts;
        std::string expected;
    } cases[] = {
        {"gone", facts(A::Missing), told(str::kPortMissing, 1, usb)},
        {"not in the group", facts(A::NoPermission, "dialout"),
         told(str::kPortNotInGroup, 1, usb, "dialout")},
        {"added, not logged in again", facts(A::NoPermission, "dialout", false, true),
         told(str::kPortGroupNotYet, 1, usb, "dialout")},
        {"in the group, still refused", facts(A::NoPermission, "dialout", true, true),
         told(str::kPortNoPermission, 1, usb)},
        {"root's alone", facts(A::NoPermission), told(str::kPortNoPermission, 1, usb)},
        {"busy, holder known", facts(A::Busy, "dialout", true, true, {"minicom (pid 42)"}),
         told(str::kPortBusyBy, 1, usb, "minicom (pid 42)")},
        {"busy, holder unknown", facts(A::Busy), told(str::kPortBusy, 1, usb)},
        {"locked by a program", facts(A::Opens, {}, false, false, {"a (pid 1)", "b (pid 2)"}),
         told(str::kPortBusyBy, 1, usb, "a (pid 1), b (pid 2)")},
        {"no hardware", facts(A::NoDevice), told(str::kPortNoHardware, 1, usb)},
    };
    for (const auto& c : cases) {
        probe.ports = {{usb, c.facts}};
        EXPECT_EQ(detailsOfSearch({usb}), c.expected) << c.name;
    }

    // An unexplained failure, or no probe at all: the system's own reason.
    probe.ports = {{usb, facts(A::Other)}};
    const std::string other = detailsOfSearch({usb});
    EXPECT_EQ(other.rfind("COM1 /dev/ttyUSB0: cannot be opened: ", 0), 0u) << other;
    EXPECT_GT(other.size(), told(str::kPortOpenFailed, 1, usb).size()) << other;
    EXPECT_EQ(detailsOfSearch({usb}, false), other);
}

TEST_F(ReaderSearchTest, EveryPortTriedIsToldInOrderThenTheAdapters) {
    probe.ports = {
        {"/dev/ttyUSB0", facts(PortFacts::Access::Missing)},
        {"/dev/silent", facts(PortFacts::Access::Opens, {}, false, false, {"screen (pid 7)"})},
        {"/dev/ttyS0", facts(PortFacts::Access::NoDevice)},
    };
    probe.adapters.portless = {"1a86:7523 USB Serial"};
    probe.adapters.brlttyRunning = true;
    EXPECT_EQ(detailsOfSearch({"/dev/ttyUSB0", "/dev/silent", "/dev/ttyS0"}),
              told(str::kPortMissing, 1, "/dev/ttyUSB0") + "\n" +
                  told(str::kPortNoAnswerShared, 2, "/dev/silent", "screen (pid 7)") + "\n" +
                  told(str::kPortNoHardware, 3, "/dev/ttyS0") + "\n" +
                  str::format(str::kAdapterTakenByBrltty, "1a86:7523 USB Serial"));
    // A port that opened is not opened again to be looked at; the others are.
    EXPECT_EQ(probe.asked,
              (std::vector<std::pair<std::string, bool>>{
                  {"/dev/ttyUSB0", false}, {"/dev/silent", true}, {"/dev/ttyS0", false}}));

    probe.adapters.brlttyRunning = false;
    EXPECT_EQ(detailsOfSearch({"/dev/silent"}),
              told(str::kPortNoAnswerShared, 1, "/dev/silent", "screen (pid 7)") + "\n" +
                  str::format(str::kAdapterVanished, "1a86:7523 USB Serial"));
}

TEST_F(ReaderSearchTest, NoSerialPortAtAllIsSaidAndTheBrailleDaemonSuspected) {
    EXPECT_EQ(detailsOfSearch({}), str::text(str::kNoSerialPort));
    probe.adapters.brlttyRunning = true;
    EXPECT_EQ(detailsOfSearch({}), std::string(str::text(str::kNoSerialPort)) + "\n" +
                                       std::string(str::text(str::kBrlttyRunning)));
    // With ports that are there and merely silent, the daemon is no suspect.
    EXPECT_EQ(detailsOfSearch({"/dev/silent"}), told(str::kPortNoAnswer, 1, "/dev/silent"));
}

TEST_F(ReaderSearchTest, AFoundReaderAsksTheSystemNothing) {
    makeReader();
    reader->link().setPorts({"/dev/ttyUSB0", kPort});
    reader->link().setPortProbe(&probe);
    EXPECT_TRUE(ops::detectReader(*reader, user));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(probe.asked.empty());
    const std::string scan = ops::describeSearch(reader->link(), true);
    EXPECT_EQ(scan.rfind("COM1 /dev/ttyUSB0: cannot be opened: ", 0), 0u) << scan;
    EXPECT_NE(scan.find("\n" + told(str::kPortReaderFound, 2, kPort)), std::string::npos) << scan;
}

} // namespace
} // namespace ombrel::test
