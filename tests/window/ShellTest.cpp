#include "app/CommandLineFile.h"
#include "app/gui/Program.h"
#include "app/gui/SingleInstance.h"
#include "support/TempDir.h"
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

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
        MemorySettings settings;
        EXPECT_TRUE(takeCommandLineFile(settings, c.file)) << c.file;
        EXPECT_EQ(settings.getString(c.pathKey), "/saves/") << c.file;
        EXPECT_EQ(settings.getString(c.nameKey), c.name) << c.file;
    }
    MemorySettings untouched;
    EXPECT_FALSE(takeCommandLineFile(untouched, "/saves/notes.txt"));
    EXPECT_FALSE(takeCommandLineFile(untouched, ""));
    EXPECT_EQ(untouched.getString(settings::kDbName), "");
    EXPECT_EQ(untouched.getString(settings::kDbName64), "");
}

TEST(CommandLineFile, dataFoldersAreMadeAndMayExistAlready) {
    test::TempDir dir;
    createDataFolders(dir.path());
    createDataFolders(dir.path());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("DBase")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("DBase64")));
}

TEST(ProgramOptions, readerOptionsAndOneFile) {
    ProgramOptions options;
    EXPECT_FALSE(parseProgramOptions({"--port", "/dev/a", "--virtual=card.mcd", "x.gme"}, options));
    EXPECT_EQ(options.ports, std::vector<std::string>{"/dev/a"});
    EXPECT_TRUE(options.virtualReader);
    EXPECT_EQ(options.virtualImage, "card.mcd");
    EXPECT_EQ(options.file, "x.gme");

    ProgramOptions bad;
    EXPECT_EQ(parseProgramOptions({"--yes"}, bad), "unknown option --yes");
    EXPECT_EQ(parseProgramOptions({"a.gme", "b.gme"}, bad), "only one file may be given");
    EXPECT_EQ(parseProgramOptions({"--port"}, bad), "--port needs a device");
}

TEST(SingleInstance, aSecondStartHandsItsFileToTheRunningOne) {
    const QString name = QStringLiteral("ombrel-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy asked(&running, &SingleInstance::activationRequested);

    // The second start runs its hand-over while the running one answers on this thread's loop:
    // the hand-over waits in a thread of its own.
    bool handedOver = false;
    std::unique_ptr<QThread> second(QThread::create([&] {
        SingleInstance later(name);
        handedOver = later.handOver("/saves/game.gme");
    }));
    second->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->isFinished(); }, 10000));
    EXPECT_TRUE(handedOver);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.front().front().toString(), "/saves/game.gme");

    // Nobody listens under another name: that start runs on its own.
    SingleInstance alone(name + "-none");
    EXPECT_FALSE(alone.handOver({}, 200));
}

} // namespace
} // namespace ombrel::app
