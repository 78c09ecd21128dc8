/*
 * Drives one file store against real files in a temporary folder and checks both the answer it
 * gives and what is on disk afterwards. Errors are compared as a pair of problem and path, so the
 * path must come back as it was passed in. The permission tests make only the store call as an
 * unprivileged user and check its result once the former ids are back. Process-wide settings such
 * as the file-size limit are restored before results are checked.
 */
#include "platform/QtFileStore.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrel;

namespace {

using test::readFile;
using test::writeFile;

// Byte i is seed + 7 * i modulo 256, so pattern(3, 4) gives 4, 11, 18. Two different seeds give
// different bytes at each index, which makes content left over from an older file show up in a
// comparison.
std::vector<Byte> pattern(std::size_t size, Byte seed) {
    std::vector<Byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte(seed + i * 7);
    return bytes;
}

// Directory iteration has no set order, so the names are sorted before they are compared with a
// list. Hidden names are included, so a leftover temporary file shows up whatever it is called.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs check as a user whom permissions stop. Root passes every permission check, so a test run
// as root runs it as nobody (real and effective user id; the store asks access(), which goes by
// the real one), keeping root as the saved id to return to after.
constexpr uid_t kNobody = 65534;

// The skip and the assertion in here return from this function only. A caller has to ask
// IsSkipped() itself before it uses what check was meant to fill in.
template <class Check> void withoutPrivileges(Check check) {
    if (::geteuid() != 0) {
        check();
        return;
    }
    // The saved id of 0 is what allows the process, by then without root rights, to set all three
    // ids back to 0 after the check.
    if (::setresuid(kNobody, kNobody, 0) != 0)
        GTEST_SKIP() << "root cannot give up its privileges here";
    check();
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
}

} // namespace

TEST(QtFileStore, ReadsWholeFilesAndNamesWhatItCannotRead) {
    test::TempDir dir;
    QtFileStore store;
    // A file of exactly the limit is read in full; one byte more is TooLarge.
    writeFile(dir.file("full.GME"), pattern(kMaxStoredFileSize, 3));
    writeFile(dir.file("large.GME"), pattern(kMaxStoredFileSize + 1, 3));
    writeFile(dir.file("empty.N64"), {});
    std::filesystem::create_directory(dir.file("x.N64"));

    FileBytes full = store.read(dir.file("full.GME"), kMaxStoredFileSize);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.bytes, pattern(kMaxStoredFileSize, 3));
    FileBytes empty = store.read(dir.file("empty.N64"), kMaxStoredFileSize);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());

    struct Case {
        const char* name;
        FileProblem problem;
    };
    for (Case c : {Case{"large.GME", FileProblem::TooLarge}, Case{"x.N64", FileProblem::IsFolder},
                   Case{"none.GME", FileProblem::NotFound}}) {
        FileBytes read = store.read(dir.file(c.name), kMaxStoredFileSize);
        ASSERT_FALSE(read.ok()) << c.name;
        EXPECT_EQ(*read.error, (FileError{c.problem, dir.file(c.name)})) << c.name;
        EXPECT_TRUE(read.bytes.empty()) << c.name;
    }
    EXPECT_EQ(store.kind(dir.file("full.GME")), FileKind::File);
    EXPECT_EQ(store.kind(dir.file("x.N64")), FileKind::Folder);
    EXPECT_EQ(store.kind(dir.file("none.GME")), FileKind::Missing);
}

TEST(QtFileStore, AFileItMayNotReadIsNoPermission) {
    test::TempDir dir;
    writeFile(dir.file("locked.GME"), pattern(64, 1));
    std::filesystem::permissions(dir.file("locked.GME"), std::filesystem::perms::none);
    QtFileStore store;
    // Declared outside the lambda so that the result outlives the unprivileged call.
    FileBytes read;
    withoutPrivileges([&] { read = store.read(dir.file("locked.GME"), kMaxStoredFileSize); });
    if (IsSkipped())
        return;
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error->problem, FileProblem::NoPermission);
}

TEST(QtFileStore, CommitReplacesTheWholeFileAndLeavesNothingElse) {
    test::TempDir dir;
    QtFileStore store;
    writeFile(dir.file("a.N64"), pattern(5000, 9));
    // 300 bytes replace 5000: writing in place without truncation would leave 4700 old bytes
    // behind the new ones.
    EXPECT_EQ(store.commit(dir.file("a.N64"), pattern(300, 4)), std::nullopt);
    EXPECT_EQ(readFile(dir.file("a.N64")), pattern(300, 4));
    EXPECT_EQ(store.commit(dir.file("new.GME"), pattern(700, 5)), std::nullopt);
    EXPECT_EQ(readFile(dir.file("new.GME")), pattern(700, 5));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.N64", "new.GME"}));
}

TEST(QtFileStore, AFailedCommitLeavesTheOldFileAndNoTemporaryFile) {
    test::TempDir dir;
    QtFileStore store;
    std::filesystem::create_directory(dir.file("x.GME"));
    EXPECT_EQ(store.commit(dir.file("x.GME"), pattern(10, 1)),
              (FileError{FileProblem::IsFolder, dir.file("x.GME")}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("x.GME")));

    // A commit does not create missing parent folders; the name list at the end would show
    // missing-folder if it did.
    const std::filesystem::path nowhere = dir.file("missing-folder") / "b.GME";
    EXPECT_EQ(store.commit(nowhere, pattern(10, 1)),
              (FileError{FileProblem::CannotCreate, nowhere}));

    // The file-size limit stops the write part way, as a full disk would.
    writeFile(dir.file("old.GME"), pattern(4096, 2));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, because an unprivileged process cannot raise a hard limit
    // again. 8192 lies between the 4096 old bytes and the 100000 new ones.
    limited.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::optional<FileError> midWrite = store.commit(dir.file("old.GME"), pattern(100000, 6));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(midWrite, (FileError{FileProblem::WriteFailed, dir.file("old.GME")}));
    EXPECT_EQ(readFile(dir.file("old.GME")), pattern(4096, 2));

    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"old.GME", "x.GME"}));
}

TEST(QtFileStore, AFolderItMayNotWriteIsNoPermission) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("locked"));
    writeFile(dir.file("locked") / "c.N64", pattern(100, 3));
    // Readable and searchable by all, writable by nobody.
    using std::filesystem::perms;
    std::filesystem::permissions(dir.file("locked"), perms::owner_read | perms::owner_exec |
                                                         perms::group_read | perms::group_exec |
                                                         perms::others_read | perms::others_exec);
    QtFileStore store;
    std::optional<FileError> error;
    withoutPrivileges([&] { error = store.commit(dir.file("locked") / "c.N64", pattern(50, 8)); });
    if (IsSkipped())
        return;
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(error, (FileError{FileProblem::NoPermission, dir.file("locked") / "c.N64"}));
    EXPECT_EQ(readFile(dir.file("locked") / "c.N64"), pattern(100, 3));
    EXPECT_EQ(namesIn(dir.file("locked")), (std::vector<std::string>{"c.N64"}));
}

// A FIFO, a device: refused at once, never opened (a FIFO would keep a read waiting for good).
TEST(QtFileStore, ANameThatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    test::TempDir dir;
    const std::filesystem::path fifo = dir.file("pipe.GME");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = dir.file("link.GME");
    // A link is judged by its target, but the error carries the path of the link.
    std::filesystem::create_symlink(fifo, link);
    QtFileStore store;
    for (const std::filesystem::path& path : {fifo, link, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(store.read(path, kMaxStoredFileSize).error,
                  (FileError{FileProblem::NotRegular, path}));
    }
    EXPECT_EQ(store.commit(fifo, pattern(16, 1)), (FileError{FileProblem::NotRegular, fifo}));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// The lock of a file is one lock for every open of it: a second holder (another program, or
// another change in this one) does not get it until the first lets it go, however the path is
// spelled.
TEST(QtFileStore, TheLockForAChangeIsHeldByOneAtATime) {
    test::TempDir dir;
    const std::filesystem::path path = dir.file("card.GME");
    writeFile(path, pattern(16, 1));
    QtFileStore store;
    std::unique_ptr<FileLock> first = store.lockForChange(path, 0);
    ASSERT_TRUE(first);
    // Same store, same process, another spelling: the lock must still be refused.
    EXPECT_FALSE(store.lockForChange(dir.path() / "." / "card.GME", 0));
    // Another file's lock is free, even though other.GME was never written.
    EXPECT_TRUE(store.lockForChange(dir.file("other.GME"), 0));
    first.reset();
    EXPECT_TRUE(store.lockForChange(dir.path() / "." / "card.GME", 0));
}
