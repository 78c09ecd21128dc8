// The system's answers about real device nodes: a name with nothing behind it, and a
// pseudo-terminal that another program holds open.
#include "PtyFixture.h"
#include "reader/QtPortProbe.h"
#include "support/TempDir.h"
#include <QProcess>
#include <algorithm>
#include <fstream>
#include <grp.h>
#include <unistd.h>
#include <vector>

namespace ombrel::test {
namespace {

// The group and the holders stay empty when there is no device to ask about.
TEST(PortProbe, AMissingDeviceIsToldAsSuch) {
    QtPortProbe probe;
    const PortFacts facts = probe.inspectPort("/nonexistent/ombrel-tty", false);
    EXPECT_EQ(facts.access, PortFacts::Access::Missing);
    EXPECT_TRUE(facts.group.empty());
    EXPECT_TRUE(facts.holders.empty());
}

TEST(PortProbe, AnotherProgramHoldingThePortIsNamed) {
    ServedReader served;
    ASSERT_TRUE(served.started);
    QtPortProbe probe;
    // Our own hold on it is not another program's.
    EXPECT_TRUE(probe.inspectPort(served.path(), true).holders.empty());

    QProcess holder;
    // The child process has the port open as its standard input, which makes it a second holder
    // beside this test.
    holder.setStandardInputFile(QString::fromStdString(served.path()));
    holder.start("sleep", {"30"});
    // The process number below is valid once the child has started, and the port must be inspected
    // while it still runs.
    ASSERT_TRUE(holder.waitForStarted(5000));
    const std::string expected = "sleep (pid " + std::to_string(holder.processId()) + ")";
    const PortFacts facts = probe.inspectPort(served.path(), false);
    holder.kill();
    holder.waitForFinished(5000);

    EXPECT_EQ(facts.access, PortFacts::Access::Opens);
    EXPECT_EQ(facts.holders, std::vector<std::string>{expected});
}

TEST(PortProbe, ThePortsGroupAndWhetherTheUserIsInIt) {
    const group* dialout = ::getgrnam("dialout");
    if (!dialout)
        GTEST_SKIP() << "no group dialout here";
    TempDir dir;
    const std::string node = dir.file("ttyFake0").string();
    // An ordinary file stands in for the device node. The stream closes it at the end of the
    // statement.
    std::ofstream(node).put('x');
    // On Linux an ordinary user can give a file just to a group he belongs to, so a run without
    // privileges is skipped or goes on as a member.
    if (::chown(node.c_str(), ::getuid(), dialout->gr_gid) != 0)
        GTEST_SKIP() << "cannot give a file to the group dialout";
    const gid_t gid = dialout->gr_gid;
    // Called with 0, getgroups() returns the number of groups. The maximum below turns a failure
    // of -1 into an empty list.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    ::getgroups(count, groups.data());
    // The effective group is compared separately because getgroups() need not include it.
    const bool member = ::getegid() == gid || std::count(groups.begin(), groups.end(), gid) > 0;

    const PortFacts facts = QtPortProbe{}.inspectPort(node, true);
    EXPECT_EQ(facts.group, "dialout");
    EXPECT_EQ(facts.inGroup, member);
}

} // namespace
} // namespace ombrel::test
