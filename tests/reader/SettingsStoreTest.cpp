/*
 * Writes settings through one store on a temporary INI file, then checks them in the raw file,
 * through a second store on the same path and in a memory snapshot of that second store. The first
 * store lives in an inner scope, so it is destroyed before the file is opened for reading. Reads
 * made before the first write must give the caller's fallback.
 */
#include "platform/QtSettingsStore.h"
#include "support/TempDir.h"
#include <QFile>
#include <gtest/gtest.h>

namespace ombrel {
namespace {

TEST(QtSettingsStore, KeepsValuesInTheVersionGroupAndSnapshotsThemWithTheirTypes) {
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("settings.ini").string());
    {
        QtSettingsStore store(path);
        EXPECT_EQ(store.getString(settings::kDbPath, "none"), "none");
        EXPECT_EQ(store.getInt(settings::kDatelFlag, 7), 7);
        EXPECT_TRUE(store.getStringList(settings::kPorts).empty());
        store.setString(settings::kDbPath, "/home/u/saves/");
        store.setString(settings::kDbName, "game.GME");
        store.setInt(settings::kDatelFlag, 1);
        store.setString("MailSel2", "mail -s x");
        store.setStringList(settings::kPorts, {"/dev/ttyUSB0", "/dev/ttyS0"});
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[1.10]"));

    QtSettingsStore reopened(path);
    EXPECT_EQ(reopened.getString(settings::kDbName), "game.GME");
    EXPECT_EQ(reopened.getInt(settings::kDatelFlag), 1);

    const MemorySettings copy = reopened.snapshot();
    EXPECT_EQ(copy.getString(settings::kDbPath), "/home/u/saves/");
    EXPECT_EQ(copy.getInt(settings::kDatelFlag), 1);
    // This key was not written, so the snapshot must still give the caller's fallback rather than
    // a zero.
    EXPECT_EQ(copy.getInt(settings::kMailSel, -1), -1);
    EXPECT_EQ(copy.getString("MailSel2"), "mail -s x");
    EXPECT_EQ(copy.getStringList(settings::kPorts),
              (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"}));
}

} // namespace
} // namespace ombrel
