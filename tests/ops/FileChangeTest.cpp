// Two changes of one database file at once (two programs, or the window and the command line):
// the second waits for the first's lock and works on what the first committed; a change made by
// someone who takes no lock is caught before the commit, and nothing is lost either way.
#include "dbfile/DatabaseFile.h"
#include "dbfile/GmeNewFile.h"
#include "platform/QtFileStore.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace ombrel::test {
namespace {

using db::DatabaseFile;

class FileChangeTest : public ::testing::Test {
protected:
    FileChangeTest() { writeFile(path, db::gme::emptyGmeFile()); }
    TempDir dir;
    const std::filesystem::path path = dir.file("card.GME");
    QtFileStore store;
};

TEST_F(FileChangeTest, TheSecondChangeWaitsForTheFirstAndKeepsIt) {
    std::optional<DatabaseFile> first(std::in_place, path, CardMode::PlayStation);
    ASSERT_FALSE(first->load(store, DatabaseFile::Access::Change));
    std::thread second([this] {
        DatabaseFile file(path, CardMode::PlayStation);
        ASSERT_FALSE(file.load(store, DatabaseFile::Access::Change));
        file.bytes()[6000] = 2;
        EXPECT_FALSE(file.commit(store));
    });
    first->bytes()[5000] = 1;
    EXPECT_FALSE(first->commit(store));
    first.reset(); // the lock goes with the file
    second.join();
    const std::vector<Byte> bytes = readFile(path);
    EXPECT_EQ(bytes[5000], 1);
    EXPECT_EQ(bytes[6000], 2);
}

TEST_F(FileChangeTest, AFileChangedSinceItWasReadIsNotOverwritten) {
    DatabaseFile stale(path, CardMode::PlayStation);
    ASSERT_FALSE(stale.load(store)); // read without the lock
    {
        DatabaseFile other(path, CardMode::PlayStation);
        ASSERT_FALSE(other.load(store, DatabaseFile::Access::Change));
        other.bytes()[6000] = 2;
        ASSERT_FALSE(other.commit(store));
    }
    stale.bytes()[5000] = 1;
    EXPECT_EQ(stale.commit(store), (FileError{FileProblem::ChangedSince, path}));
    const std::vector<Byte> bytes = readFile(path);
    EXPECT_EQ(bytes[5000], 0);
    EXPECT_EQ(bytes[6000], 2);
}

} // namespace
} // namespace ombrel::test
