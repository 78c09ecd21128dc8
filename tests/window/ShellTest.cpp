/*
 * Checks the steps around the start of the program that need no window: a file named on the
 * command line goes into the settings, the data folders are made, the options are parsed, and a
 * second start finds the first. For the last, a SingleInstance takes the lock file beside its path
 * and listens on a socket at that path. A later start on the same path hands its file over and
 * waits for the acknowledgement, so the first one's event loop has to run meanwhile;
 * startElsewhere sees to that with a second thread. Held locks, silent listeners and leftover
 * sockets stand in for programs that are starting, hanging or gone.
 */
#include "app/gui/Program.h"
#include "app/gui/SingleInstance.h"
#include "ops/CommandLineFile.h"
#include "platform/QtFileStore.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ombrel::app {
namespace {

// The extension chooses the pair of settings in either case and is stored in capitals, while the
// rest of the name keeps its own: "/saves/pak.n64" gives the folder "/saves/" and the name
// "pak.N64".
TEST(CommandLineFile, aDatabaseFileBecomesTheCurrentFileOfItsMode) {
    const struct {
        const char* file;
        const char* pathKey;
        const char* nameKey;
        const char* name;
    } cases[] = {
        {"/saves/game.gme", settings::kDbPath, settings::kDbName, "game.GME"},
        {"/saves/pak.n64", settings::kDbPath64, settings::kDbName64, "pak.N64"},
        {"/saves/Pak.N64", settings::kDbPath64, settings::kDbName64, "Pak.N64"},
    };
    for (const auto& c : cases) {
        // New settings for each case, so that a value left by one cannot satisfy the next.
        MemorySettings settings;
        EXPECT_TRUE(ops::takeCommandLineFile(settings, c.file)) << c.file;
        EXPECT_EQ(settings.getString(c.pathKey), "/saves/") << c.file;
        EXPECT_EQ(settings.getString(c.nameKey), c.name) << c.file;
    }
    MemorySettings untouched;
    EXPECT_FALSE(ops::takeCommandLineFile(untouched, "/saves/notes.txt"));
    EXPECT_FALSE(ops::takeCommandLineFile(untouched, ""));
    EXPECT_EQ(untouched.getString(settings::kDbName), "");
    EXPECT_EQ(untouched.getString(settings::kDbName64), "");
}

TEST(CommandLineFile, dataFoldersAreMadeAndMayExistAlreadyAndOneThatCannotBeIsNamed) {
    test::TempDir dir;
    QtFileStore files;
    EXPECT_EQ(ops::createDataFolders(files, dir.path()), std::nullopt);
    // The second call finds both folders there and still reports no error, as at every later start
    // of the program.
    EXPECT_EQ(ops::createDataFolders(files, dir.path()), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("DBase")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("DBase64")));

    // A file where a folder should be.
    test::TempDir other;
    // A plain file takes the name, so the folder cannot be made; the error has to carry this path
    // and not the parent folder's.
    test::writeFile(other.file("DBase64"), {1});
    EXPECT_EQ(ops::createDataFolders(files, other.path()),
              (FileError{FileProblem::CannotCreate, other.file("DBase64")}));
}

TEST(ProgramOptions, readerOptionsAndOneFile) {
    ProgramOptions options;
    // No value means no error. --port takes the next argument, --virtual the text after its equals
    // sign, and an argument without dashes is the file.
    EXPECT_FALSE(parseProgramOptions({"--port", "/dev/a", "--virtual=card.mcd", "x.gme"}, options));
    EXPECT_EQ(options.ports, std::vector<std::string>{"/dev/a"});
    EXPECT_TRUE(options.virtualReader);
    EXPECT_EQ(options.virtualImage, "card.mcd");
    EXPECT_EQ(options.file, "x.gme");

    // Shared by the calls below, which are judged by the returned message alone and not by what
    // they leave in it.
    ProgramOptions bad;
    EXPECT_EQ(parseProgramOptions({"--yes"}, bad), "unknown option --yes");
    EXPECT_EQ(parseProgramOptions({"a.gme", "b.gme"}, bad), "only one file may be given");
    EXPECT_EQ(parseProgramOptions({"--port"}, bad), "--port needs a device");
    EXPECT_EQ(parseProgramOptions({"--virtual="}, bad), "--virtual= needs an image file");
    EXPECT_EQ(std::string(programUsage()),
              "usage: ombrel [--port DEVICE]... [--virtual[=IMAGE]] [FILE]\n"
              "  --port DEVICE     the serial port standing for COM1, COM2, ... (repeatable)\n"
              "  --virtual[=IMAGE] a virtual reader with the three-page demo card or IMAGE\n"
              "  FILE              a .GME or .N64 database file to make current\n");
}

// A start in a thread of its own: the running program answers on this thread's event loop.
SingleInstance::Outcome startElsewhere(const QString& path, const QString& file, int timeoutMs) {
    SingleInstance::Outcome outcome{};
    std::atomic<bool> ended = false;
    std::thread later([&] {
        // Made inside the thread, so that its Qt objects belong to the thread that uses them.
        SingleInstance instance(path);
        outcome = instance.start(file, timeoutMs);
        ended = true;
    });
    // Waiting here runs this thread's event loop, through which the first instance answers.
    // Joining at once would block that loop, and the later start would run into its timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 10000));
    // Needed even when the wait has failed, since destroying a std::thread that is still joinable
    // ends the process. It also makes outcome complete before it is read.
    later.join();
    return outcome;
}

// Holds the lock file as a program does from its start until it listens.
struct HeldLock {
    // An flock lock belongs to the open file description, so a SingleInstance that opens the same
    // file in this very process is kept out just as another program would be.
    explicit HeldLock(const QString& path)
        : fd(::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                    0600)) {
        // LOCK_NB makes a lock already taken fail the test at once instead of blocking it.
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor gives the lock up; the lock file itself stays.
    ~HeldLock() { ::close(fd); }
    int fd;
};

TEST(SingleInstance, aSecondStartHandsItsFileToTheRunningOneAndWaitsForItsAnswer) {
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("ombrel").string());
    SingleInstance running(path);
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Running);
    EXPECT_TRUE(running.error().isEmpty());
    // Attached before the second start, as a spy records only the signals sent after it was made.
    QSignalSpy asked(&running, &SingleInstance::activationRequested);

    EXPECT_EQ(startElsewhere(path, "/saves/game.gme", 10000), SingleInstance::Outcome::HandedOver);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().front().toString(), "/saves/game.gme");
}

// Without a place for its socket the program runs on its own and says why.
TEST(SingleInstance, aStartWithoutAPlaceForTheSocketRunsAloneAndSaysWhy) {
    SingleInstance nowhere{QString()};
    // A missing place is no reason not to run: the outcome is Running, and only error() tells that
    // later starts cannot find this one.
    EXPECT_EQ(nowhere.start({}), SingleInstance::Outcome::Running);
    EXPECT_EQ(nowhere.error(), "no private runtime folder (XDG_RUNTIME_DIR) for the socket");
    SingleInstance missing("/nonexistent/ombrel");
    EXPECT_EQ(missing.start({}), SingleInstance::Outcome::Running);
    EXPECT_EQ(missing.error().toStdString(),
              "cannot open /nonexistent/ombrel.lock: " + std::string(std::strerror(ENOENT)));
}

TEST(SingleInstance, aSocketLeftByAnEndedProgramIsReplaced) {
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("ombrel").string());
    // A bound socket whose program ended: the file stays, nobody listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, so that the path, copied to one byte less than the field, keeps a terminating
    // zero.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                 sizeof address.sun_path - 1);
    // Binding creates the socket file. There is no listen, and closing the descriptor does not
    // remove the file.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    SingleInstance running(path);
    ASSERT_EQ(running.start({}), SingleInstance::Outcome::Running);
    EXPECT_TRUE(running.error().isEmpty());
    // Reaching the new instance shows that the path now leads to its socket and not to the
    // leftover.
    EXPECT_EQ(startElsewhere(path, {}, 10000), SingleInstance::Outcome::HandedOver);
}

TEST(SingleInstance, aProgramThatHoldsTheLockKeepsItsSocketWhenItDoesNotAnswer) {
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("ombrel").string());
    // Held to the end of the test. The free lock is what tells a leftover socket from one whose
    // program is merely slow.
    HeldLock starting(path);

    // Starting at the same moment: the lock is held, the socket not yet made. The later start
    // asks until its time is up and removes nothing.
    SingleInstance later(path);
    // 100 ms keeps the test short; nobody will answer, so the whole time is waited out.
    EXPECT_EQ(later.start("/saves/a.gme", 100), SingleInstance::Outcome::NoAnswer);

    // Listening but never acknowledging (a program that hangs): the request is not taken, and
    // the socket stays where it is.
    QLocalServer silent;
    // The server takes connections, but nothing here reads a request or sends a reply.
    ASSERT_TRUE(silent.listen(path));
    SingleInstance unanswered(path);
    EXPECT_EQ(unanswered.start("/saves/a.gme", 100), SingleInstance::Outcome::NoAnswer);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(SingleInstance, theSocketLivesInTheUsersPrivateRuntimeFolder) {
    test::TempDir dir;
    // The XDG rules ask for a runtime folder that only its owner can enter, mode 0700.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QString::fromStdString(dir.path().string())));
    const QString path = SingleInstance::defaultPath();
    // Put back before the comparison, so that the tests after this one do not inherit a folder
    // that is about to be deleted.
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_EQ(path.toStdString(), dir.file("ombrel").string());
}

} // namespace
} // namespace ombrel::app
