/*
 * Checks how a database path is built from settings for each card mode, how a path is split into
 * parts, and how its extension is matched.
 */
#include "dbfile/DatabasePath.h"
#include "PsCardFixture.h"
#include <gtest/gtest.h>

using namespace ombrel;
using namespace ombrel::db;

TEST(DatabasePath, JoinsTheModesFolderAndNameSettings) {
    MemorySettings settings;
    // This folder ends in a slash and the N64 one does not; both paths get exactly one separator.
    settings.setString("DBPath", "/home/u/saves/");
    settings.setString("DBName", "mine.gme");
    settings.setString("DBPath64", "/home/u/paks");
    settings.setString("DBName64", "pak.N64");
    EXPECT_EQ(DatabasePath(settings, CardMode::PlayStation), "/home/u/saves/mine.gme");
    EXPECT_EQ(DatabasePath(settings, CardMode::N64), "/home/u/paks/pak.N64");
    // Without settings the path is empty, not a lone slash.
    EXPECT_EQ(DatabasePath(MemorySettings{}, CardMode::PlayStation), "");
}

TEST(DatabasePath, SplitsLikeTheFileCommands) {
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
    };
    // The extension starts at the last dot of the name, so x.tar.GME keeps x.tar as base and the
    // dot in folder b.c is ignored.
    for (Case c : {Case{"/a/b/mine.gme", "/a/b/", "mine", ".gme"},
                   Case{"/a/.GME", "/a/", "", ".GME"}, Case{"/a/b.c/name", "/a/b.c/", "name", ""},
                   Case{"x.tar.GME", "", "x.tar", ".GME"}, Case{"/a/", "/a/", "", ""}}) {
        PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder) << c.path;
        EXPECT_EQ(parts.baseName, c.base) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    EXPECT_TRUE(hasDatabaseExtension("/a/x.gMe", CardMode::PlayStation));
    EXPECT_FALSE(hasDatabaseExtension("/a/x.GME", CardMode::N64));
    EXPECT_TRUE(hasDatabaseExtension("/a/x.n64", CardMode::N64));
    EXPECT_FALSE(hasDatabaseExtension("/a/x.GMEX", CardMode::PlayStation));
}
