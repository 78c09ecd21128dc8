/*
 * Runs whole-card backups against a simulated reader and compares the resulting file with one
 * built here from the card image. A test starts the reader, sets faults, answers or hooks on the
 * recorded user, runs the backup and then looks at the result, the messages and the target. A
 * refused backup leaves the target as it was. A stopped one keeps an existing target, and leaves
 * an empty database under a new name unless the write itself fails.
 */
#include "ops/Backup.h"
#include "WholeCardFixture.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "reader/Protocol.h"
#include "support/FailingFileStore.h"
#include "support/MemoryFileStore.h"
#include <algorithm>
#include <functional>

namespace ombrel::test {
namespace {

// What a backup file holds, built from the card image with the layout's literal offsets.
std::vector<Byte> expectedBackup(const std::vector<Byte>& card, bool n64) {
    // With the card behind the header, a PlayStation file has 3904 + 1024 * 128 = 134976 bytes and
    // an N64 file 4160 + 128 * 256 = 36928.
    const std::size_t frame = n64 ? 256 : 128;
    const std::size_t imageAt = n64 ? 4160 : 3904;
    std::vector<Byte> file(imageAt, 0);
    const char signature[] = "123-456-STD";
    // Copies 11 characters and leaves out the literal's closing zero; the bytes up to 16 are zero
    // from the fill.
    std::copy(signature, signature + 11, file.begin());
    file[16] = 0x00;
    file[17] = 0x00;
    file[18] = 0x01;
    file[19] = 0x00;
    file[20] = 0x01;
    // Bytes 21 to 36 take the first byte of each of the first 16 frames. On a PlayStation card,
    // frame 1 gives file[22] = card[128].
    for (std::size_t f = 0; f < 16; ++f)
        file[21 + f] = card[f * frame];
    // Starts at frame 1, so byte 37 stays 0 and frame 1 gives byte 38. Bytes 38 to 52 take byte 8
    // of their frames.
    for (std::size_t f = 1; f < 16; ++f)
        file[37 + f] = card[f * frame + 8];
    file.insert(file.end(), card.begin(), card.end());
    return file;
}

// Declared here because the tests use it before its definition. Both must stay in this unnamed
// namespace, or they would name two different functions.
std::vector<Byte> emptyDatabaseFile(bool n64);

class BackupTest : public WholeCardTest {
protected:
    // Writes through the fixture's file store to real paths; the test of stopped backups uses a
    // store in memory instead.
    ops::BackupOutcome backup(const std::string& name, bool askOverwrite = true) {
        auto c = context();
        return ops::RunBackup(c, files, {name, askOverwrite});
    }
    std::string target() const { return dir.file("save.GME").string(); }
};

TEST_F(BackupTest, WritesTheWholeCardByteForByteInBothModes) {
    for (bool n64 : {false, true}) {
        SCOPED_TRACE(n64 ? "N64" : "PlayStation");
        start(n64 ? vreader::ReaderKind::N64 : vreader::ReaderKind::PlayStation);
        // Clears the recorded messages and progress, so that the second pass does not see those of
        // the first.
        hooked = HookedUser{};
        const std::string name = dir.file(n64 ? "pak" : "card").string();
        const ops::BackupOutcome outcome = backup(name);
        ASSERT_EQ(outcome.result, ops::BackupResult::Completed);
        EXPECT_EQ(outcome.target, name + (n64 ? ".N64" : ".GME"));
        const std::vector<Byte> file = readFile(outcome.target);
        EXPECT_EQ(file.size(), n64 ? 36928u : 134976u);
        EXPECT_EQ(file, expectedBackup(device().image(), n64));
        EXPECT_TRUE(hooked.messages.empty());
        // One read per frame, nothing more: the card is known by the frames read first.
        EXPECT_EQ(device().counters().frameReads, n64 ? 128 : 1024);
        // The last report is the reset to 0, 0, so the full frame count is found in the one before
        // it.
        EXPECT_EQ(hooked.progress.back(), (std::pair<int, int>{0, 0}));
        EXPECT_EQ(hooked.progress[hooked.progress.size() - 2].first, n64 ? 128 : 1024);
    }
}

TEST(BackupTarget, NameRules) {
    struct Case {
        const char* typed;
        CardMode mode;
        const char* target;
    } cases[] = {
        {"/b/save.txt", CardMode::PlayStation, "/b/save.GME"},
        {"/b/save.gme", CardMode::PlayStation, "/b/save.GME"},
        {"/b/save.GME", CardMode::PlayStation, "/b/save.GME"},
        {"/b/save", CardMode::PlayStation, "/b/save.GME"},
        {"/b/pak.GME", CardMode::N64, "/b/pak.N64"},
        {"", CardMode::PlayStation, ""},
        {"/b/", CardMode::PlayStation, ""},
        {"/b/.GME", CardMode::PlayStation, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ops::backupTarget(c.typed, c.mode), std::filesystem::path(c.target)) << c.typed;
}

TEST_F(BackupTest, AnEmptyNameAsksForOneAndWritesNothing) {
    start();
    // A folder with a trailing slash has no file name part, so it counts as an empty name.
    EXPECT_EQ(backup(dir.path().string() + "/").result, ops::BackupResult::Refused);
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text, text(str::kInputFilename));
    EXPECT_EQ(hooked.messages[0].icon, MessageIcon::Question);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(BackupTest, OnlyStartAsksBeforeReplacingAFile) {
    start();
    // commit gives a value that tests as false on success. The three bytes stand for an old file
    // whose loss would show.
    ASSERT_FALSE(files.commit(target(), std::vector<Byte>{1, 2, 3}));
    hooked.answerNext(Answer::No);
    EXPECT_EQ(backup(target(), true).result, ops::BackupResult::Refused);
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text, str::format(str::kReplaceExistingFile, target()));
    EXPECT_EQ(hooked.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(readFile(target()), (std::vector<Byte>{1, 2, 3}));

    // Browse: the chooser asked already.
    hooked.messages.clear();
    EXPECT_EQ(backup(target(), false).result, ops::BackupResult::Completed);
    EXPECT_TRUE(hooked.messages.empty());
    EXPECT_EQ(readFile(target()).size(), 134976u);
}

TEST_F(BackupTest, TheStatusCheckRefusesBeforeTheFileIsTouched) {
    struct Case {
        Byte status;
        int text; // 0: no message
        int report;
    } cases[] = {
        {0x20, str::kNotFormattedQuestion, 85},
        {0x21, 0, -1},
        {0x22, str::kNoCardSonyRetry, 34},
        {0x25, str::kNoCardSonyRetry, 34},
        {0x24, str::kReadError, 36},
        {0x2A, str::kNewCardEmpty, 42},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        hooked = HookedUser{};
        device().setStatusOverride(c.status);
        EXPECT_EQ(backup(target()).result, ops::BackupResult::Refused);
        EXPECT_EQ(hooked.messages.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(hooked.messages[0].text, text(c.text));
        }
        if (c.report >= 0) {
            EXPECT_EQ(hooked.statuses, std::vector<int>{c.report});
        }
        // A refusal here creates no file at all, unlike a backup stopped during the transfer,
        // which leaves an empty database under a new name.
        EXPECT_FALSE(std::filesystem::exists(target()));
    }
}

TEST_F(BackupTest, TheSameCardPutBackMidwayGivesTheCompleteFile) {
    start();
    vreader::Faults faults;
    faults.pullCardAfterFrames = 300;
    faults.reinsertSameCard = true;
    faults.reinsertAfterCommands = 12;
    device().setFaults(faults);
    // The card stays out for 12 commands, which may take more than one Retry, so Retry is the
    // standing answer and only the first message is checked.
    hooked.setDefaultAnswer(Answer::Retry);
    const ops::BackupOutcome outcome = backup(target());
    ASSERT_EQ(outcome.result, ops::BackupResult::Completed);
    EXPECT_EQ(readFile(target()), expectedBackup(device().image(), false));
    ASSERT_FALSE(hooked.messages.empty());
    EXPECT_EQ(hooked.messages[0].text, text(str::kNoCardSonyRetry));
    EXPECT_EQ(hooked.messages[0].buttons, Buttons::RetryCancel);
}

TEST_F(BackupTest, AnotherCardIsRefusedUntilCancel) {
    start();
    vreader::Faults faults;
    faults.pullCardAfterFrames = 300;
    faults.reinsertImage = patternCard();
    faults.reinsertAfterCommands = 1;
    device().setFaults(faults);
    // The answers are used in order. The first Retry answers the missing card, the next two meet
    // the wrong card and change nothing, and Cancel ends the fourth message.
    hooked.answerNext(Answer::Retry);
    hooked.answerNext(Answer::Retry);
    hooked.answerNext(Answer::Retry);
    hooked.answerNext(Answer::Cancel);
    EXPECT_EQ(backup(target()).result, ops::BackupResult::Cancelled);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{text(str::kNoCardSonyRetry), text(str::kInsertSameCard),
                                        text(str::kInsertSameCard), text(str::kInsertSameCard)}));
}

// Every way a backup can stop, over a target that exists (it keeps every byte) and over a new
// name (it gets an empty database of the card mode, as a cancelled backup leaves it).
TEST_F(BackupTest, AStoppedBackupKeepsAnExistingTargetByteForByte) {
    struct Case {
        const char* cause;
        bool n64 = false;
        std::function<void()> arrange;
        // The texts shown after the transfer started; empty for none.
        std::vector<std::string> texts;
        bool commitFails = false;
    };
    auto atProgress = [this](int at, std::function<void()> act) {
        // Returns a function that sets the hook when the case is arranged. The values are captured
        // by copy because both lambdas run after atProgress has returned.
        return [this, at, act] {
            hooked.onProgress = [at, act](int value, int) {
                if (value == at)
                    act();
            };
        };
    };
    auto failures = [this] {
        vreader::Faults faults;
        faults.forcedCode = protocol::kStatusFailure;
        // One read and its ten silent re-reads all have to fail before the user hears of it, which
        // takes 11 times the attempts of a single read. With 10 times as many the backup still
        // completes.
        faults.forcedCodeCount = 11 * protocol::kReadAttempts;
        device().setFaults(faults);
    };
    auto cancelNow = [this] { cancel.request(); };
    const Case cases[] = {
        {"Cancel", false, atProgress(500, cancelNow), {}},
        {"Cancel N64", true, atProgress(50, cancelNow), {}},
        {"card pulled",
         false,
         [this] {
             vreader::Faults faults;
             faults.pullCardAfterFrames = 300;
             device().setFaults(faults);
             // Retry finds the card still missing, so the same message comes a second time and
             // takes the Cancel.
             hooked.answerNext(Answer::Retry);
             hooked.answerNext(Answer::Cancel);
         },
         {text(str::kNoCardSonyRetry), text(str::kNoCardSonyRetry)}},
        {"failure answers",
         false,
         atProgress(100, failures),
         {str::format(str::kReaderFailureAtFrame, "100")}},
        {"failure answers N64",
         true,
         atProgress(7, failures),
         {str::format(str::kReaderFailureAtPage, "7")}},
        {"no answer",
         false,
         atProgress(100,
                    [this] {
                        vreader::Faults faults;
                        faults.noAnswer = true;
                        device().setFaults(faults);
                    }),
         {text(str::kReaderNotFound)}},
        {"file not written", false, [] {}, {}, true},
    };
    // The old target holds a PlayStation backup even in the N64 cases; it only has to differ from
    // whatever the backup might write.
    const std::vector<Byte> old = expectedBackup(patternCard(), false);
    for (const Case& c : cases) {
        for (bool existing : {true, false}) {
            SCOPED_TRACE(std::string(c.cause) + (existing ? ", existing target" : ", new target"));
            start(c.n64 ? vreader::ReaderKind::N64 : vreader::ReaderKind::PlayStation);
            hooked = HookedUser{};
            // The cancel request belongs to the fixture and would otherwise carry over from a
            // Cancel case and stop the next run at once.
            cancel.reset();
            MemoryFileStore memory;
            FailingFileStore store(memory);
            const std::filesystem::path path = c.n64 ? "/b/save.N64" : "/b/save.GME";
            if (existing)
                memory.files[path] = old;
            if (c.commitFails)
                store.failAtCommit();
            c.arrange();
            // The local variable hides the member function of the same name from here on, so the
            // call needs "this->".
            auto context = this->context();
            // Passes false for the overwrite question, so an existing target adds no message to
            // the texts compared below.
            const ops::BackupOutcome outcome = ops::RunBackup(context, store, {path, false});
            EXPECT_EQ(outcome.result, ops::BackupResult::Cancelled);
            std::vector<std::string> shown = texts();
            if (c.commitFails) {
                ASSERT_EQ(shown.size(), 1u);
                // Only the start of the message, the path, is checked. The test does not fix the
                // wording after it.
                EXPECT_EQ(shown[0].rfind(path.string(), 0), 0u) << shown[0];
            } else {
                EXPECT_EQ(shown, c.texts);
            }
            // The new file is looked up with count when the write fails, because operator[] would
            // add the missing entry. Nothing may exist then, since the empty database could not be
            // written either.
            if (existing)
                EXPECT_EQ(memory.files[path], old);
            else if (c.commitFails)
                EXPECT_EQ(memory.files.count(path), 0u);
            else
                EXPECT_EQ(memory.files[path], emptyDatabaseFile(c.n64));
        }
    }
}

TEST_F(BackupTest, TenFailedReadsOfOneFrameAreRetriedSilently) {
    // A frame read makes ten attempts, so ten "failure" answers fail one read. After a failed
    // read come at most ten silent re-reads: ten failed reads still give the whole card.
    start();
    // The faults are set once the progress reaches 100, so the frames before that are read without
    // any.
    hooked.onProgress = [&](int value, int) {
        if (value != 100)
            return;
        vreader::Faults faults;
        faults.forcedCode = protocol::kStatusFailure;
        faults.forcedCodeCount = 10 * protocol::kReadAttempts;
        device().setFaults(faults);
    };
    // No message may appear: the re-read after the tenth failed read succeeds, and the file has to
    // be as complete as without faults.
    EXPECT_EQ(backup(target(), false).result, ops::BackupResult::Completed);
    EXPECT_TRUE(hooked.messages.empty());
    EXPECT_EQ(readFile(target()), expectedBackup(device().image(), false));
}

TEST_F(BackupTest, AFrameWithoutAnyAnswerIsRetriedOnRequest) {
    start();
    hooked.onProgress = [&](int value, int) {
        if (value == 100) {
            vreader::Faults faults;
            faults.noAnswer = true;
            device().setFaults(faults);
        }
    };
    // Clears the fault before answering, so the Retry reaches a reader that works again. Without
    // this the same message would come back after each Retry.
    hooked.onMessage = [&](const Message&) -> std::optional<Answer> {
        device().setFaults({});
        return Answer::Retry;
    };
    const ops::BackupOutcome outcome = backup(target(), false);
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text, text(str::kReaderNotFound));
    EXPECT_EQ(hooked.messages[0].buttons, Buttons::RetryCancel);
    // The status 35 is looked for at the end of the list, so earlier reports do not matter.
    EXPECT_EQ(hooked.statuses.back(), 35);
    EXPECT_EQ(outcome.result, ops::BackupResult::Completed);
    EXPECT_EQ(readFile(target()), expectedBackup(device().image(), false));
}

TEST_F(BackupTest, AFileThatCannotBeWrittenIsNamedAndNotRegistered) {
    start();
    // The parent folder does not exist, so the store cannot create the file there, and the backup
    // must not leave one behind.
    const std::string name = (dir.path() / "missing-folder" / "save.GME").string();
    const ops::BackupOutcome outcome = backup(name);
    EXPECT_EQ(outcome.result, ops::BackupResult::Cancelled);
    ASSERT_EQ(hooked.messages.size(), 1u);
    EXPECT_EQ(hooked.messages[0].text.rfind(name, 0), 0u) << hooked.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(name));
}

// The empty database a new file holds (made by the file layer, which has tests of its own).
std::vector<Byte> emptyDatabaseFile(bool n64) {
    // The expected bytes come from the builders themselves, so the stopped backups are checked for
    // choosing the right database for the card mode, not for its contents.
    return n64 ? newN64FileImage() : db::gme::emptyGmeFile();
}

} // namespace
} // namespace ombrel::test
