// The bar that can stand above the file panel's tree.
#include "ui/FilePanel.h"
#include "platform/SettingsStore.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include "ui/PanelTree.h"
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

TEST(FilePanelTest, aTopBarTakesItsHeightAboveTheTreeWhileShown) {
    MemorySettings settings;
    test::MemoryFileStore files;
    test::ScriptedUser user;
    FilePanel panel(settings, files, user);
    panel.resize(400, 300);
    panel.show();
    const auto treeArea = [&] {
        QCoreApplication::processEvents(); // a bar given to the shown panel shows afterwards
        panel.layout()->activate();
        return panel.tree()->geometry();
    };
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));

    QPointer<QLabel> bar = new QLabel("damaged");
    bar->setFixedHeight(30);
    panel.setTopBar(bar);
    EXPECT_EQ(treeArea(), QRect(0, 30, 400, 270));
    bar->hide();
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));

    // Another bar takes the place of the first, which goes.
    panel.setTopBar(new QLabel("other"));
    EXPECT_TRUE(bar.isNull());
    panel.setTopBar(nullptr);
    EXPECT_EQ(panel.topBar(), nullptr);
    EXPECT_EQ(treeArea(), QRect(0, 0, 400, 300));
}

} // namespace
} // namespace ombrel::ui
