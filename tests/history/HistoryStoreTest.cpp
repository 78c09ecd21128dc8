/*
 * Checks contentHash against fixed digests, then drives SqliteHistoryStore through the life of a
 * record. An add returns the record's id and stores the bytes kept with it; finish then sets the
 * state, the after hash and the frame it stopped at, and may keep more bytes under the same id.
 * The tests read the result back through list, kept and keptSize, and limit it with prune or a
 * size cap. The rest covers two connections to one file, two threads on one store, and a store
 * that cannot be opened, where problem gives the reason.
 */
#include "history/ContentHash.h"
#include "history/RecordUpdate.h"
#include "history/SqliteHistoryStore.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace ombrel;
using namespace ombrel::history;

namespace {

// The before hash is a short text, not a digest of any kept bytes; no test here compares the two.
HistoryRecord fileRecord(const std::string& path, Action action = Action::Paste) {
    HistoryRecord r;
    r.action = action;
    r.medium = Medium::File;
    r.path = path;
    r.before = "b";
    r.title = "A TITLE";
    return r;
}

// Equal size and value give equal content, which the store keeps once; tests that need separate
// data must vary the value.
std::vector<Byte> filled(std::size_t size, Byte value) {
    return std::vector<Byte>(size, value);
}

} // namespace

// The digests are SHA-256 in lowercase hex. The 1000-byte text fills 15 blocks of 64 bytes and
// leaves 40 for the tail, so the running state has to carry over between blocks.
TEST(ContentHash, knownDigests) {
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first tail block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const Byte*>(c.text.data());
        EXPECT_EQ(contentHash(ConstBytes(data, c.text.size())), c.digest) << c.text.size();
    }
}

TEST(HistoryStore, recordsComeBackNewestFirstWithTheirKeptData) {
    test::TempDir dir;
    SqliteHistoryStore store(historyFile(dir.path()));
    ASSERT_TRUE(store.isOpen()) << store.problem();
    const std::vector<Byte> old = filled(1000, 0x11);
    const std::vector<Byte> written = filled(1000, 0x22);
    const auto first = store.add(fileRecord("/a.GME"), {{Kept{"before", old}}});
    ASSERT_TRUE(first);
    ASSERT_TRUE(store.finish(*first, RecordState::Done, "h-after", -1, {{Kept{"after", written}}}));
    // Nothing is kept with this record at add, and it has no path and no title, so the missing
    // values have to survive the round trip too.
    HistoryRecord card;
    card.action = Action::Restore;
    card.medium = Medium::Card;
    card.mode = CardMode::N64;
    card.page = 3;
    card.title = std::nullopt;
    const auto second = store.add(card);
    ASSERT_TRUE(second);
    // A change that stopped before it wrote anything kept: what it wrote is no bytes.
    ASSERT_TRUE(store.finish(*second, RecordState::Stopped, "fp", 70, {{Kept{"after", {}}}}));

    const std::vector<HistoryRecord> all = store.list();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, *second);
    EXPECT_EQ(all[0].state, RecordState::Stopped);
    EXPECT_EQ(all[0].stoppedFrame, 70);
    EXPECT_EQ(all[0].mode, CardMode::N64);
    EXPECT_EQ(all[0].page, 3);
    EXPECT_FALSE(all[0].title);
    EXPECT_EQ(all[1].state, RecordState::Done);
    EXPECT_EQ(all[1].after, "h-after");
    EXPECT_EQ(all[1].title, "A TITLE");
    // The two blobs differ, so the record counts both: 1000 + 1000.
    EXPECT_EQ(all[1].keptBytes, 2000);
    EXPECT_EQ(store.kept(*first, kKeptBefore), old);
    EXPECT_EQ(store.kept(*first, kKeptAfter), written);
    // Data that was never kept gives no value, while data kept with no bytes gives an empty
    // vector; callers can tell the two apart.
    EXPECT_FALSE(store.kept(*second, kKeptBefore));
    EXPECT_EQ(store.kept(*second, kKeptAfter), std::vector<Byte>{});
}

TEST(HistoryStore, dataKeptByManyRecordsIsStoredOnceAndPruningTakesTheOldestFirst) {
    test::TempDir dir;
    SqliteHistoryStore store(historyFile(dir.path()));
    const std::vector<Byte> same = filled(4000, 0x33);
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(store.add(fileRecord("/a.GME"), {{Kept{"before", same}}}).value());
    // Three records hold the same 4000 bytes, yet the size counts them once.
    EXPECT_EQ(store.keptSize(), 4000);
    const std::vector<Byte> other = filled(3000, 0x44);
    ids.push_back(store.add(fileRecord("/b.GME"), {{Kept{"before", other}}}).value());
    EXPECT_EQ(store.keptSize(), 7000);

    // The shared data goes only with the last record that keeps it.
    EXPECT_EQ(store.prune(6999), 3);
    // 7000 is one byte over the cap of 6999. Removing the first two records frees nothing, as the
    // third still keeps the shared bytes; removing the third frees 4000 and leaves 3000.
    EXPECT_EQ(store.keptSize(), 3000);
    ASSERT_EQ(store.list().size(), 1u);
    EXPECT_EQ(store.list()[0].id, ids[3]);
    // The newest record stays, however large.
    EXPECT_EQ(store.prune(0), 0);
    EXPECT_EQ(store.kept(ids[3], kKeptBefore), other);
}

TEST(HistoryStore, twoConnectionsWriteAtOnce) {
    test::TempDir dir;
    const auto file = historyFile(dir.path());
    SqliteHistoryStore window(file);
    SqliteHistoryStore tool(file);
    constexpr int kEach = 40;
    // A failed ASSERT returns from the lambda only, so the thread still ends and can be joined.
    auto writer = [&](SqliteHistoryStore& store, Byte seed) {
        for (int i = 0; i < kEach; ++i) {
            // The seeds give the values 0x00 to 0x27 and 0x80 to 0xA7, so no two records share
            // content and the final size is exactly 80 times 200.
            const std::vector<Byte> bytes = filled(200, Byte(seed + i));
            const auto id = store.add(fileRecord("/x.GME"), {{Kept{"before", bytes}}});
            ASSERT_TRUE(id) << store.problem();
            ASSERT_TRUE(store.finish(*id, RecordState::Done, "x", -1)) << store.problem();
        }
    };
    std::thread other([&] { writer(tool, 0x80); });
    writer(window, 0x00);
    other.join();
    // Each connection must see the other's writes as well as its own, which is why the count is
    // read from one and the size from the other.
    EXPECT_EQ(window.list().size(), std::size_t(2 * kEach));
    EXPECT_EQ(tool.keptSize(), 2 * kEach * 200);
}

// The window's thread and the worker share one store: each is told why its own call failed,
// also when the other's call failed in between.
TEST(HistoryStore, eachThreadIsToldWhyItsOwnCallFailed) {
    test::TempDir dir;
    const auto file = historyFile(dir.path());
    SqliteHistoryStore store(file, 0);
    const auto id = store.add(fileRecord("/a.GME"));
    ASSERT_TRUE(id) << store.problem();
    // Another program holds the history's write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without a write. The record above has to be added
    // before this, since its id is needed for the later setState.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::promise<void> workerFailed, windowFailed;
    std::string workerWhy;
    std::thread worker([&] {
        // EXPECT, not ASSERT: returning early would leave workerFailed unset and the main thread
        // waiting for good.
        EXPECT_FALSE(store.add(fileRecord("/b.GME")));
        const std::string why = store.problem();
        workerFailed.set_value();
        // The two promises fix the order: the worker fails, the main thread fails, and only then
        // does the worker read its reason again.
        windowFailed.get_future().wait();
        EXPECT_EQ(store.problem(), why);
        workerWhy = why;
    });
    workerFailed.get_future().wait();
    EXPECT_FALSE(store.setState(*id, RecordState::Undone));
    const std::string windowWhy = store.problem();
    windowFailed.set_value();
    worker.join();
    EXPECT_NE(windowWhy, workerWhy);
    // A find that may only match at position 0 is a test for the prefix.
    EXPECT_EQ(windowWhy.rfind("record state: ", 0), 0u) << windowWhy;
    EXPECT_EQ(store.problem(), windowWhy);
    // Closing rolls back the open transaction; until here the lock is held, so both calls above
    // run into it.
    sqlite3_close(other);
}

TEST(HistoryStore, aStoreThatCannotBeOpenedFailsEveryWriteAndSaysWhy) {
    test::TempDir dir;
    // The data folder is a plain file: nothing can be made inside it.
    std::filesystem::path blocker = dir.file("blocker");
    { std::ofstream(blocker) << "x"; }
    SqliteHistoryStore store(historyFile(blocker));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.add(fileRecord("/a.GME")));
    // The folder that could not be made, and the system's reason after it.
    const std::string why = str::format(str::kHistoryFolderNotMade, {blocker.string(), ""});
    EXPECT_EQ(store.problem().rfind(why, 0), 0u) << store.problem();
    // The prefix was formatted with an empty reason, so a longer text shows that a reason follows
    // it.
    EXPECT_GT(store.problem().size(), why.size());
    EXPECT_TRUE(store.list().empty());
}

TEST(HistoryStore, everyFinishedRecordPrunesToTheSizeCap) {
    test::TempDir dir;
    SqliteHistoryStore store(historyFile(dir.path()));
    store.setSizeCap(5000);
    std::int64_t last = 0;
    for (Byte seed : {Byte(1), Byte(2), Byte(3)}) {
        const std::vector<Byte> kept = filled(3000, seed);
        last = store.add(fileRecord("/a.GME"), {{Kept{"before", kept}}}).value();
        // The test never calls prune itself. In the second round 3000 + 3000 is over 5000, so
        // finishing has to drop the older record.
        EXPECT_EQ(finishRecord(store, last, RecordState::Done, "a", -1), std::nullopt);
        EXPECT_LE(store.keptSize(), 5000);
    }
    ASSERT_EQ(store.list().size(), 1u);
    EXPECT_EQ(store.list()[0].id, last);
}
