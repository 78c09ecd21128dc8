// Changes to database files recorded, undone and redone: each verb in both card modes, the kept
// bytes compared at their offsets in the file, and the refusals.
#include "convert/ConvertFixture.h"
#include "history/ContentHash.h"
#include "history/FailingHistoryStore.h"
#include "history/RecordingFileStore.h"
#include "history/SqliteHistoryStore.h"
#include "history/Undo.h"
#include "ops/FileMedium.h"
#include "ops/FileMessages.h"
#include "ops/FileNoteEdit.h"
#include "ops/FileTools.h"
#include "ops/SaveCopy.h"
#include "ops/SaveDelete.h"
#include "ops/SavePaste.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/FailingFileStore.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include <functional>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

using history::Action;
using history::RecordState;

const std::filesystem::path kGme = "/db/CARD.GME";
const std::filesystem::path kN64 = "/db/PAK.N64";

// The byte that tells whether the first save is listed: the state of directory frame 1 of a
// .GME file (0x51 a save's first block, 0xA1 deleted), the start page of note entry 0 of a .N64
// file (5, or 0 once deleted).
constexpr std::size_t kGmeFirstState = conv::kGmeImage + 128;
constexpr std::size_t kN64FirstStart = conv::kN64Image + 3 * 256 + 7;

struct Fixture {
    MemoryFileStore disk;
    history::SqliteHistoryStore history{":memory:"};
    history::RecordingFileStore files{disk, history, false};
    ScriptedUser user;
    ops::SaveClipboard clipboard;
    ops::UndeleteRecord undelete;

    Fixture() {
        user.setDefaultAnswer(Answer::Ok);
        conv::Image card = conv::psCard();
        conv::addPsSave(card, {1}, 3);
        disk.files[kGme] = conv::gmeFile(card);
        conv::Image pak = conv::pak();
        conv::addNote(pak, 0, {5, 6}, 4);
        disk.files[kN64] = conv::n64File(pak);
        // A second file of each mode to copy from.
        conv::Image other = conv::psCard();
        conv::addPsSave(other, {2}, 9);
        disk.files["/db/OTHER.GME"] = conv::gmeFile(other);
        conv::Image otherPak = conv::pak();
        conv::addNote(otherPak, 0, {7}, 8);
        disk.files["/db/OTHER.N64"] = conv::n64File(otherPak);
    }
    ops::FileSide side(CardMode mode) {
        return {files, mode == CardMode::N64 ? kN64 : kGme, mode, user};
    }
};

struct VerbCase {
    const char* name;
    Action action;
    // Makes the change; false when it did not happen.
    std::function<bool(Fixture&, CardMode)> change;
};

const VerbCase kVerbs[] = {
    {"paste", Action::Paste,
     [](Fixture& f, CardMode mode) {
         const auto from = mode == CardMode::N64 ? "/db/OTHER.N64" : "/db/OTHER.GME";
         ops::FileMedium source(ops::FileSide{f.disk, from, mode, f.user});
         ops::FileMedium target(f.side(mode));
         return ops::CopySave(source, f.user, f.clipboard, 1).done() &&
                ops::PasteSave(target, f.user, f.clipboard, 0).done();
     }},
    {"delete", Action::Delete,
     [](Fixture& f, CardMode mode) {
         ops::FileMedium file(f.side(mode));
         return ops::DeleteSave(file, f.user, f.clipboard, f.undelete, 1).done();
     }},
    {"undelete", Action::Undelete,
     [](Fixture& f, CardMode mode) {
         // The delete goes by the store without history: only the undelete is recorded.
         ops::FileMedium plain(ops::FileSide{f.disk, f.side(mode).path, mode, f.user});
         ops::FileMedium file(f.side(mode));
         return ops::DeleteSave(plain, f.user, f.clipboard, f.undelete, 1).done() &&
                ops::Undelete(file, f.user, f.undelete).done();
     }},
    {"note", Action::Note,
     [](Fixture& f, CardMode mode) {
         return !ops::storeFileNote(f.files, f.side(mode).path, mode, 0, "kept note").error;
     }},
};

TEST(FileHistory, everyVerbInBothModesUndoesAndRedoesByteForByte) {
    for (const VerbCase& verb : kVerbs) {
        for (CardMode mode : {CardMode::PlayStation, CardMode::N64}) {
            SCOPED_TRACE(std::string(verb.name) + (mode == CardMode::N64 ? " N64" : " PS"));
            Fixture f;
            const std::filesystem::path path = f.side(mode).path;
            // The undelete's state: after its own delete, by the store without history.
            std::vector<Byte> before = f.disk.files[path];
            const std::size_t listed = mode == CardMode::N64 ? kN64FirstStart : kGmeFirstState;
            ASSERT_TRUE(verb.change(f, mode));
            if (verb.action == Action::Undelete) {
                // What the undelete overwrote is the file the delete left.
                EXPECT_EQ(before[listed], mode == CardMode::N64 ? 5 : 0x51);
                before = f.history.kept(f.history.list().front().id, history::kKeptBefore).value();
                EXPECT_EQ(before[listed], mode == CardMode::N64 ? 0 : 0xA1);
            }
            const std::vector<Byte> after = f.disk.files[path];
            ASSERT_NE(before, after);

            std::vector<history::HistoryRecord> records = f.history.list();
            ASSERT_EQ(records.size(), 1u);
            const history::HistoryRecord record = records.front();
            EXPECT_EQ(record.action, verb.action);
            EXPECT_EQ(record.state, RecordState::Done);
            EXPECT_EQ(record.mode, mode);
            EXPECT_EQ(record.path, path.string());
            EXPECT_EQ(record.before, history::contentHash(before));
            EXPECT_EQ(record.after, history::contentHash(after));
            EXPECT_TRUE(record.title.has_value());

            const auto undo = history::undoTargets(f.history, std::nullopt);
            ASSERT_EQ(undo.size(), 1u);
            ASSERT_EQ(history::stepFile(f.history, f.disk, undo[0], false, false).result,
                      history::StepResult::Done);
            EXPECT_EQ(f.disk.files[path], before);
            EXPECT_EQ(f.history.find(record.id)->state, RecordState::Undone);
            EXPECT_TRUE(history::undoTargets(f.history, std::nullopt).empty());

            const auto redo = history::redoTarget(f.history);
            ASSERT_TRUE(redo);
            ASSERT_EQ(history::stepFile(f.history, f.disk, *redo, true, false).result,
                      history::StepResult::Done);
            EXPECT_EQ(f.disk.files[path], after);
            EXPECT_FALSE(history::redoTarget(f.history));
            records = f.history.list();
            ASSERT_EQ(records.size(), 3u);
            EXPECT_EQ(records[0].action, Action::Redo);
            EXPECT_EQ(records[1].action, Action::Undo);
            EXPECT_EQ(records[0].target, record.id);
        }
    }
}

TEST(FileHistory, repairAndImportAreRecordedWithTheirWords) {
    Fixture f;
    // A directory frame whose checksum does not match is what the repair mends.
    f.disk.files[kGme][kGmeFirstState + 127] ^= 0xFF;
    const ops::RepairPlan plan = ops::planRepair(f.files, kGme, convert::ImageKind::GmeDatabase);
    ASSERT_GT(plan.repaired, 0);
    ASSERT_TRUE(ops::commitRepair(f.files, kGme, plan).done);
    EXPECT_EQ(f.history.list().front().action, Action::Repair);

    f.disk.files["/db/one.mcs"] = {};
    const ops::ToolResult exported = ops::exportSaveFile(
        f.files, "/db/OTHER.GME", convert::ImageKind::GmeDatabase, 1, "/db/one.mcs", true);
    ASSERT_TRUE(exported.done) << exported.text;
    // Writing the .mcs is no change to a database file.
    EXPECT_EQ(f.history.list().size(), 1u);
    ASSERT_TRUE(
        ops::importSaveFile(f.files, kGme, convert::ImageKind::GmeDatabase, "/db/one.mcs").done);
    // One record for the import: the file store's, none of the paste it is made by.
    EXPECT_EQ(f.history.list().size(), 2u);
    EXPECT_EQ(f.history.list().front().action, Action::Import);
    EXPECT_TRUE(f.history.list().front().title.has_value());
}

TEST(FileHistory, undoAndRedoRefuseAFileChangedSince) {
    Fixture f;
    ASSERT_TRUE(kVerbs[1].change(f, CardMode::PlayStation));
    const history::HistoryRecord record = f.history.list().front();
    const std::vector<Byte> deleted = f.disk.files[kGme];
    f.disk.files[kGme][conv::kGmeImage + 64 * 128 + 5] ^= 1; // another program wrote to it
    const std::vector<Byte> changed = f.disk.files[kGme];
    history::StepOutcome outcome = history::stepFile(f.history, f.disk, record, false, false);
    EXPECT_EQ(outcome.result, history::StepResult::Refused);
    EXPECT_EQ(outcome.text, str::format(str::kHistoryUndoFileChanged,
                                        {history::describe(record), kGme.string()}));
    EXPECT_EQ(f.disk.files[kGme], changed);
    EXPECT_EQ(f.history.find(record.id)->state, RecordState::Done);

    f.disk.files[kGme] = deleted;
    ASSERT_EQ(history::stepFile(f.history, f.disk, record, false, false).result,
              history::StepResult::Done);
    f.disk.files[kGme][5] ^= 1;
    const auto redo = history::redoTarget(f.history);
    ASSERT_TRUE(redo);
    EXPECT_EQ(history::stepFile(f.history, f.disk, *redo, true, false).result,
              history::StepResult::Refused);
}

TEST(FileHistory, aHistoryThatCannotBeWrittenRefusesTheChangeUnlessTheUserChoseToGoOn) {
    Fixture f;
    // The data folder is a file: the history cannot be made there.
    history::SqliteHistoryStore cannot("/proc/version/history.sqlite");
    ASSERT_FALSE(cannot.isOpen());
    const std::vector<Byte> before = f.disk.files[kGme];
    for (bool goOn : {false, true}) {
        history::RecordingFileStore files(f.disk, cannot, goOn);
        ops::FileSide side{files, kGme, CardMode::PlayStation, f.user};
        f.user.messages.clear();
        ops::FileMedium file(side);
        const ops::TransferOutcome result =
            ops::DeleteSave(file, f.user, f.clipboard, f.undelete, 1);
        if (goOn) {
            EXPECT_EQ(result.result, ops::TransferResult::Done);
            EXPECT_NE(f.disk.files[kGme], before);
        } else {
            EXPECT_EQ(result.result, ops::TransferResult::Stopped);
            EXPECT_EQ(f.disk.files[kGme], before);
            ASSERT_FALSE(f.user.messages.empty());
            // Why the history could not take the record comes with it.
            EXPECT_EQ(f.user.messages.back().text,
                      str::format(str::kFileNoHistory, kGme.string()) + "\n" + cannot.problem());
        }
    }
}

// What the history could not take of a change that was made (its record not finished, the
// history not pruned) or not made (its record not removed): the change's own result stands, and
// the user is told, naming the record.
TEST(FileHistory, aRecordThatCannotBeBroughtUpToDateLeavesTheChangeAsItIsAndIsTold) {
    using Call = FailingHistoryStore::Call;
    struct Case {
        const char* name;
        Call failing;
        bool commitFails;
        RecordState left; // the record's state then
    } cases[] = {{"finish", Call::Finish, false, RecordState::Begun},
                 {"prune", Call::Prune, false, RecordState::Done},
                 {"discard", Call::Discard, true, RecordState::Begun}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.history.setSizeCap(1); // every finished record prunes
        FailingHistoryStore store(f.history);
        store.fail(c.failing);
        FailingFileStore disk(f.disk);
        if (c.commitFails)
            disk.failAtCommit();
        history::RecordingFileStore files(disk, store, false);
        std::vector<std::string> told;
        files.setNotices([&told](const std::string& text) { told.push_back(text); });
        const std::vector<Byte> before = f.disk.files[kGme];
        ops::FileMedium file(ops::FileSide{files, kGme, CardMode::PlayStation, f.user});
        const ops::TransferOutcome result =
            ops::DeleteSave(file, f.user, f.clipboard, f.undelete, 1);
        EXPECT_EQ(result.done(), !c.commitFails);
        EXPECT_EQ(f.disk.files[kGme] == before, c.commitFails);
        const history::HistoryRecord record = f.history.list().front();
        EXPECT_EQ(record.state, c.left);
        const std::string id = std::to_string(record.id);
        const std::string expected =
            c.failing == Call::Prune ? str::format(str::kHistoryNotPruned, store.kProblem)
            : c.failing == Call::Finish
                ? str::format(str::kHistoryNotFinished, {id, store.kProblem})
                : str::format(str::kHistoryNotDiscarded, {id, store.kProblem});
        EXPECT_EQ(told, std::vector<std::string>{expected});
    }
}

// An undo that went onto the file stands when the history cannot finish its own record or mark
// the change undone: done, with what the history could not take beside.
TEST(FileHistory, anUndoTheHistoryCannotCompleteIsDoneAndSaysWhatItMissed) {
    using Call = FailingHistoryStore::Call;
    for (Call call : {Call::Finish, Call::SetState}) {
        Fixture f;
        const std::vector<Byte> before = f.disk.files[kGme];
        ASSERT_TRUE(kVerbs[1].change(f, CardMode::PlayStation)); // delete
        const history::HistoryRecord record = f.history.list().front();
        FailingHistoryStore store(f.history);
        store.fail(call);
        const history::StepOutcome outcome = history::stepFile(store, f.disk, record, false, false);
        EXPECT_EQ(outcome.result, history::StepResult::Done);
        EXPECT_EQ(outcome.text, str::format(str::kHistoryUndone, history::describe(record)));
        EXPECT_EQ(f.disk.files[kGme], before);
        const history::HistoryRecord step = f.history.list().front();
        ASSERT_EQ(step.action, Action::Undo);
        if (call == Call::Finish) {
            EXPECT_EQ(outcome.notice, str::format(str::kHistoryNotFinished,
                                                  {std::to_string(step.id), store.kProblem}));
            EXPECT_EQ(f.history.find(record.id)->state, RecordState::Undone);
        } else {
            EXPECT_EQ(outcome.notice,
                      str::format(str::kHistoryNotMarked,
                                  {std::to_string(record.id), "undone", store.kProblem}));
            EXPECT_EQ(f.history.find(record.id)->state, RecordState::Done);
        }
    }
}

// An undo or redo whose file cannot be written changes nothing, leaves no record of its own and
// says why the file could not be written.
TEST(FileHistory, aStepWhoseFileCannotBeWrittenSaysWhy) {
    struct Case {
        bool redo;
        void (*fault)(FailingFileStore&);
        FileProblem problem;
    } cases[] = {{false, [](FailingFileStore& s) { s.failAtOpen(); }, FileProblem::CannotCreate},
                 {true, [](FailingFileStore& s) { s.failAtCommit(); }, FileProblem::CommitFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redo ? "redo" : "undo");
        Fixture f;
        ASSERT_TRUE(kVerbs[1].change(f, CardMode::PlayStation)); // delete
        const history::HistoryRecord record = f.history.list().front();
        if (c.redo) { // the undo the redo takes back
            ASSERT_EQ(history::stepFile(f.history, f.disk, record, false, false).result,
                      history::StepResult::Done);
        }
        const std::vector<Byte> before = f.disk.files[kGme];
        const std::size_t records = f.history.list().size();
        FailingFileStore disk(f.disk);
        c.fault(disk);
        const history::StepOutcome outcome = history::stepFile(
            f.history, disk, c.redo ? *history::redoTarget(f.history) : record, c.redo, false);
        EXPECT_EQ(outcome.result, history::StepResult::Failed);
        EXPECT_EQ(ops::outcomeText(outcome),
                  str::format(str::kHistoryStepFailed, history::describe(record)) + "\n" +
                      ops::fileErrorText(FileError{c.problem, kGme}));
        EXPECT_EQ(f.disk.files[kGme], before);
        EXPECT_EQ(f.history.list().size(), records);
    }
}

TEST(FileHistory, undoBackToARecordTakesEveryLaterChangeNewestFirst) {
    Fixture f;
    ASSERT_TRUE(kVerbs[3].change(f, CardMode::PlayStation)); // note
    const std::int64_t first = f.history.list().front().id;
    ASSERT_TRUE(kVerbs[1].change(f, CardMode::PlayStation)); // delete
    ASSERT_TRUE(kVerbs[3].change(f, CardMode::N64));         // note on the other file
    const auto targets = history::undoTargets(f.history, first);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_GT(targets[0].id, targets[1].id);
    EXPECT_EQ(targets[2].id, first);
    EXPECT_TRUE(history::undoTargets(f.history, 999).empty());
}

// How far a change got and where, as the History window and the interrupted-change message
// tell it: each state by its own text, in the order of the states.
TEST(FileHistory, aRecordsStateAndPlaceAreToldInTheirWords) {
    struct Case {
        RecordState state;
        int stoppedFrame;
        const char* text;
    } cases[] = {{RecordState::Begun, -1, "begun"},
                 {RecordState::Done, -1, "done"},
                 {RecordState::Stopped, 70, "stopped at frame 70"},
                 {RecordState::Stopped, -1, "stopped"},
                 {RecordState::Undone, -1, "undone"}};
    for (const Case& c : cases) {
        history::HistoryRecord record;
        record.state = c.state;
        record.stoppedFrame = c.stoppedFrame;
        EXPECT_EQ(history::stateText(record), c.text);
    }
    history::HistoryRecord record;
    record.path = kGme.string();
    EXPECT_EQ(history::whereText(record), kGme.string());
    record.medium = history::Medium::Card;
    record.mode = CardMode::N64;
    EXPECT_EQ(history::whereText(record), "N64 card");
}

} // namespace
} // namespace ombrel::test
