/*
 * Checks how the path of a database file is built from the settings, how a path is taken apart,
 * and what the user is told when the chosen file cannot be used. The path tests work on strings
 * and in-memory settings alone. The file check runs against a temporary folder on disk, and its
 * messages go to a scripted user that records them, so that text, icon and buttons can be compared
 * afterwards.
 */
#include "dbfile/DatabasePath.h"
#include "PsCardFixture.h"
#include "dbfile/CheckDatabaseFile.h"
#include "platform/QtFileStore.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::db;

// One folder setting ends in a slash and the other does not, yet both results hold exactly one
// separator before the name. With no settings at all the path is empty, not a lone slash.
TEST(DatabasePath, JoinsTheModesFolderAndNameSettings) {
    MemorySettings settings;
    settings.setString("DBPath", "/home/u/saves/");
    settings.setString("DBName", "mine.gme");
    settings.setString("DBPath64", "/home/u/paks");
    settings.setString("DBName64", "pak.N64");
    EXPECT_EQ(DatabasePath(settings, CardMode::PlayStation), "/home/u/saves/mine.gme");
    EXPECT_EQ(DatabasePath(settings, CardMode::N64), "/home/u/paks/pak.N64");
    EXPECT_EQ(DatabasePath(MemorySettings{}, CardMode::PlayStation), "");
}

TEST(DatabasePath, SplitsLikeTheFileCommands) {
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
    };
    // The extension begins at the last dot behind the last slash: "x.tar.GME" splits into "x.tar"
    // and ".GME", while the dot in "/a/b.c/name" belongs to the folder. A name that is nothing but
    // ".GME" has an empty base name.
    for (Case c : {Case{"/a/b/mine.gme", "/a/b/", "mine", ".gme"},
                   Case{"/a/.GME", "/a/", "", ".GME"}, Case{"/a/b.c/name", "/a/b.c/", "name", ""},
                   Case{"x.tar.GME", "", "x.tar", ".GME"}, Case{"/a/", "/a/", "", ""}}) {
        PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.baseName, c.base) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    // Letter case does not matter, but the whole extension must match the one of the mode, so
    // ".GMEX" is refused.
    EXPECT_TRUE(hasDatabaseExtension("/a/x.gMe", CardMode::PlayStation));
    EXPECT_FALSE(hasDatabaseExtension("/a/x.GME", CardMode::N64));
    EXPECT_TRUE(hasDatabaseExtension("/a/x.n64", CardMode::N64));
    EXPECT_FALSE(hasDatabaseExtension("/a/x.GMEX", CardMode::PlayStation));
}

TEST(CheckDatabaseFile, TellsAboutAMissingNameOrFileOrAFolderOfThatName) {
    test::TempDir dir;
    test::writeFile(dir.file("here.GME"), {1, 2, 3});
    // A folder with a fitting extension shows that finding something under the name is not enough
    // to pass.
    std::filesystem::create_directory(dir.file("sub.GME"));
    struct Case {
        std::filesystem::path path;
        CardMode mode;
        bool result;
        std::string text;
        MessageIcon icon = MessageIcon::Question;
    };
    const Case cases[] = {
        {dir.path() / ".GME", CardMode::PlayStation, false, "Please input a filename!"},
        {dir.path() / "gone.GME", CardMode::PlayStation, false,
         "File not found. \nPlease input a file with extension .GME again."},
        {dir.path() / "gone.N64", CardMode::N64, false,
         "File not found. \nPlease input a file with extension .N64 again."},
        {dir.path() / "", CardMode::PlayStation, false, "Please input a filename!"},
        {dir.path() / "sub.GME", CardMode::PlayStation, false,
         (dir.path() / "sub.GME").string() + "\nThis is a folder, not a file.",
         MessageIcon::Warning},
        {dir.path() / "here.GME", CardMode::PlayStation, true, ""},
    };
    QtFileStore store;
    for (const Case& c : cases) {
        test::ScriptedUser user;
        EXPECT_EQ(CheckDatabaseFile(store, c.path, c.mode, user), c.result) << c.path;
        if (c.result) {
            EXPECT_TRUE(user.messages.empty());
            continue;
        }
        // This has to stop the test on failure, since the checks below read the first message.
        ASSERT_EQ(user.messages.size(), 1u) << c.path;
        EXPECT_EQ(user.messages[0].caption, "Ombrel");
        EXPECT_EQ(user.messages[0].text, c.text);
        EXPECT_EQ(user.messages[0].icon, c.icon);
        EXPECT_EQ(user.messages[0].buttons, Buttons::Ok);
    }
}
