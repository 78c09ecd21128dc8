// The bar that can stand above the file panel's tree.
#include "ui/FilePanel.h"
#include "platform/SettingsStore.h"
#include "pscard/PsCardFixture.h"
#include "support/FailingFileStore.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include "ui/DragSaveFile.h"
#include "ui/PanelTree.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

// The tree's rectangle is measured after each change: a visible bar of 30 leaves it 270 of the 300
// rows, and a hidden or removed bar gives them back.
TEST(FilePanelTest, aTopBarTakesItsHeightAboveTheTreeWhileShown) {
    MemorySettings settings;
    test::MemoryFileStore files;
    test::ScriptedUser user;
    FilePanel panel(settings, files, user);
    panel.resize(400, 300);
    panel.show();
    const auto treeArea = [&] {
        QCoreApplication::processEvents(); // a bar given to the shown panel shows afterwards
        // Carries out a pending layout now, so the geometry read next is current.
        panel.layout()->activate();
        return panel.tree()->geometry();
    };
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));

    // Becomes null when the label is deleted, which lets the test see that the panel disposed of
    // it.
    QPointer<QLabel> bar = new QLabel("damaged");
    bar->setFixedHeight(30);
    panel.setTopBar(bar);
    EXPECT_EQ(treeArea(), QRect(0, 30, 400, 270));
    bar->hide();
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));

    // Another bar takes the place of the first, which goes.
    panel.setTopBar(new QLabel("other"));
    // No events are processed in between, so the old bar must be deleted within setTopBar()
    // itself.
    EXPECT_TRUE(bar.isNull());
    panel.setTopBar(nullptr);
    EXPECT_EQ(panel.topBar(), nullptr);
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));
}

TEST(FilePanelTest, aSaveDraggedOutIsWrittenAsAMcsFileNamedAfterItsTitle) {
    MemorySettings settings;
    settings.setString(settings::kDbPath, "/db/");
    settings.setString(settings::kDbName, "a.GME");
    test::MemoryFileStore files;
    test::PsCard card;
    card.addSave({3, 5}, test::sjis("RIVER"));
    files.files["/db/a.GME"] = card.gmeFile();
    test::ScriptedUser user;
    FilePanel panel(settings, files, user);
    panel.showDatabaseFile(CardMode::PlayStation);
    // The second block's line names the save after its first.
    const QString path =
        writeDragSaveFile(files, "/db/a.GME", panel.tree()->listing(), 1, "/out").path;
    EXPECT_EQ(path, "/out/RIVER.mcs");
    const std::vector<Byte>& save = files.files["/out/RIVER.mcs"];
    ASSERT_EQ(save.size(), 128u + 2 * 8192);
    const std::vector<Byte>& gme = files.files["/db/a.GME"];
    EXPECT_TRUE(std::equal(save.begin(), save.begin() + 128, gme.begin() + 3904 + 128 * 3));
    EXPECT_TRUE(std::equal(save.begin() + 128 + 8192, save.end(), gme.begin() + 3904 + 8192 * 5));
    EXPECT_EQ(fileNameOfTitle(" ../a/b\\c "), "_a_b_c");
    EXPECT_EQ(fileNameOfTitle(""), "save");
    // A free block offers no file, and that is no failure.
    const DragSaveFile none =
        writeDragSaveFile(files, "/db/a.GME", panel.tree()->listing(), 2, "/out");
    EXPECT_TRUE(none.path.isEmpty());
    EXPECT_TRUE(none.failure.empty());
    // A file that cannot be written says why, naming it.
    test::FailingFileStore failing(files);
    failing.failAtCommit();
    const DragSaveFile failed =
        writeDragSaveFile(failing, "/db/a.GME", panel.tree()->listing(), 1, "/out");
    EXPECT_TRUE(failed.path.isEmpty());
    EXPECT_NE(failed.failure.find("/out/RIVER.mcs"), std::string::npos) << failed.failure;
}

} // namespace
} // namespace ombrel::ui
