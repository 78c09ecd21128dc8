/*
 * Gathers the system's facts about a serial port and about USB-serial adapters from device nodes,
 * the user and group databases, /proc and /sys. For a port, the errno of a trial open becomes an
 * access kind, then the node's group and the processes holding the port are added. For adapters,
 * known chip ids are matched under /sys and each device's subtree is searched for a tty. Nothing
 * is kept between calls, and a source that cannot be read leaves its facts at their defaults
 * instead of failing.
 */
#include "reader/QtPortProbe.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace ombrel {

namespace {

// Expects the errno of a failed open. ENOTDIR counts as missing because a part of the path is not
// a folder, so no device can be there.
PortFacts::Access accessOf(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENOTDIR:
        return PortFacts::Access::Missing;
    case EACCES:
    case EPERM:
        return PortFacts::Access::NoPermission;
    case EBUSY:
        return PortFacts::Access::Busy;
    case EIO:
    case ENXIO:
        return PortFacts::Access::NoDevice;
    default:
        return PortFacts::Access::Other;
    }
}

// Opens and closes the port at once, without making it the controlling terminal and without
// waiting for a carrier, to learn what an open meets.
PortFacts::Access tryOpen(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return accessOf(errno);
    ::close(fd);
    return PortFacts::Access::Opens;
}

// A file that cannot be opened reads as an empty string, which callers take as "not known".
// Trimming drops the line end, so the text can be compared or converted directly.
QString readLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString processName(qint64 pid) {
    return readLine(QStringLiteral("/proc/%1/comm").arg(pid));
}

// Leaves the facts untouched when the node belongs to group 0 or its group id has no entry in the
// database.
void groupFacts(const QFileInfo& node, PortFacts& facts) {
    const gid_t gid = node.groupId();
    if (gid == 0)
        return;
    const group* entry = ::getgrgid(gid);
    if (!entry)
        return;
    facts.group = entry->gr_name;
    // The effective group is tested on its own because getgroups need not include it in the
    // supplementary list.
    if (::getegid() == gid) {
        facts.inGroup = true;
    } else {
        // A size of 0 only asks for the count; the second call fills the list.
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(count > 0 ? std::size_t(count) : 0);
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            for (gid_t g : groups)
                facts.inGroup = facts.inGroup || g == gid;
    }
    // This asks the database, not the process: a user added to the group after logging in gets
    // groupListsUser true while inGroup stays false.
    if (const passwd* user = ::getpwuid(::getuid())) {
        // A user's primary group is stored in the passwd entry and is often not repeated in the
        // group's member list.
        if (user->pw_gid == gid)
            facts.groupListsUser = true;
        for (char** member = entry->gr_mem; member && *member; ++member)
            if (std::string(*member) == user->pw_name)
                facts.groupListsUser = true;
    }
}

// The programs that have the device open: every process whose open files the system lets us
// see (all of them for root, our own otherwise), and the process named in the port's lock file.
std::vector<std::string> holdersOf(const QString& device) {
    // Links in /proc/N/fd name the real node, so a device given through a symbolic link must be
    // resolved first. The result is empty when the device does not exist.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const qint64 self = ::getpid();
    std::map<qint64, QString> found;
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList({}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : pids) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number || pid == self)
            continue;
        // QDir::System is needed for the listing to include links that lead to device nodes or to
        // nothing.
        QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(name), QDir::System | QDir::Files);
        while (fds.hasNext()) {
            fds.next();
            if (fds.fileInfo().symLinkTarget() == target) {
                found.emplace(pid, processName(pid));
                break;
            }
        }
    }
    const QString base = QFileInfo(target).fileName();
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        // For /dev/ttyUSB0 this gives /run/lock/LCK..ttyUSB0, then the same name in /var/lock.
        const QString lock = QStringLiteral("%1/LCK..%2").arg(QLatin1String(folder), base);
        bool number = false;
        const qint64 pid = readLine(lock).toLongLong(&number);
        // A lock left by a process that has ended is ignored. A pid already found is not added
        // twice, since the map is keyed by pid.
        if (number && pid > 0 && pid != self &&
            QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            found.emplace(pid, processName(pid));
    }
    std::vector<std::string> holders;
    for (const auto& [pid, name] : found)
        holders.push_back(QStringLiteral("%1 (pid %2)")
                              .arg(name.isEmpty() ? QStringLiteral("?") : name)
                              .arg(pid)
                              .toStdString());
    return holders;
}

// Chips of USB-serial adapters, by vendor and product id.
constexpr std::array<const char*, 12> kSerialBridges = {
    "1a86:7523", "1a86:5523", "1a86:55d4",              // CH340, CH341, CH9102
    "10c4:ea60", "10c4:ea70", "10c4:ea71",              // CP210x
    "0403:6001", "0403:6010", "0403:6014", "0403:6015", // FTDI
    "067b:2303", "067b:23a3",                           // PL2303
};

// Looks for a folder such as ttyUSB0 or ttyACM1 anywhere below the device, visiting at most 2000
// folders; links are not followed, which keeps the walk inside this device.
bool hasSerialPort(const QString& usbDevice) {
    QDirIterator below(usbDevice, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    static const QRegularExpression tty(QStringLiteral("^tty(USB|ACM)[0-9]+$"));
    int looked = 0;
    while (below.hasNext() && looked++ < 2000) {
        below.next();
        if (tty.match(below.fileName()).hasMatch())
            return true;
    }
    return false;
}

} // namespace

PortFacts QtPortProbe::inspectPort(const std::string& device, bool opened) {
    PortFacts facts;
    facts.access = opened ? PortFacts::Access::Opens : tryOpen(device);
    const QString path = QString::fromStdString(device);
    const QFileInfo node(path);
    if (node.exists())
        groupFacts(node, facts);
    // The trial open is already closed here, and holdersOf skips this process, so the list names
    // other programs only.
    facts.holders = holdersOf(path);
    return facts;
}

AdapterFacts QtPortProbe::inspectAdapters() {
    AdapterFacts facts;
    const QDir usb(QStringLiteral("/sys/bus/usb/devices"));
    for (const QString& name : usb.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Links to the devices; the interfaces ("1-1:1.0") have no ids of their own.
        const QString path = QFileInfo(usb.filePath(name)).canonicalFilePath();
        // An interface yields just ":" because both reads are empty, and that matches no known
        // chip.
        const QString id = readLine(path + "/idVendor") + ':' + readLine(path + "/idProduct");
        bool bridge = false;
        for (const char* known : kSerialBridges)
            bridge = bridge || id == QLatin1String(known);
        if (!bridge || hasSerialPort(path))
            continue;
        const QString product = readLine(path + "/product");
        facts.portless.push_back((product.isEmpty() ? id : id + ' ' + product).toStdString());
    }
    for (const QString& name :
         QDir(QStringLiteral("/proc")).entryList({}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (number && processName(pid) == QLatin1String("brltty")) {
            facts.brlttyRunning = true;
            break;
        }
    }
    return facts;
}

} // namespace ombrel
