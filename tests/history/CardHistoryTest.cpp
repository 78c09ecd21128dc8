// Single-save changes on the card recorded by their before-images, undone and redone on the
// virtual reader in both modes, and refused on another card or a card changed since.
#include "convert/ConvertFixture.h"
#include "history/CardSession.h"
#include "history/FailingHistoryStore.h"
#include "ops/CardHistory.h"
#include "ops/CardMedium.h"
#include "ops/Reformat.h"
#include "ops/SaveDelete.h"
#include "res/CardSafetyTexts.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

struct ModeCase {
    const char* name;
    conv::Image card;
    std::size_t listedAt; // the byte that lists the first save: directory state, note start page
    Byte listed;
};

std::vector<ModeCase> modes() {
    conv::Image ps = conv::psCard();
    conv::addPsSave(ps, {1, 2}, 3);
    conv::addPsSave(ps, {4}, 5);
    conv::Image pak = conv::pak();
    conv::addNote(pak, 0, {5, 6}, 4);
    conv::addNote(pak, 1, {7}, 6);
    return {{"PlayStation", ps, 128, 0x51}, {"N64", pak, 3 * 256 + 7, 5}};
}

// The card of the paste tests (card.img) and the .GME file their save comes from (OTHER.GME,
// save 1), each with one save of the given blocks; returns the card's image.
conv::Image writePasteCards(const TempDir& dir, std::initializer_list<int> cardBlocks,
                            std::initializer_list<int> sourceBlocks) {
    conv::Image card = conv::psCard();
    conv::addPsSave(card, cardBlocks, 3);
    writeFile(dir.file("card.img"), card);
    conv::Image other = conv::psCard();
    conv::addPsSave(other, sourceBlocks, 7);
    writeFile(dir.file("OTHER.GME"), conv::gmeFile(other));
    return card;
}

TEST(CardHistory, aDeleteOnTheCardUndoesAndRedoesInBothModes) {
    for (const ModeCase& mode : modes()) {
        SCOPED_TRACE(mode.name);
        TempDir dir;
        writeFile(dir.file("card.img"), mode.card);
        CardSession card(dir.file("card.img"), dir.file("data"));
        ASSERT_EQ(card.run("save-delete", {"card", "1"}), 0) << card.err.str();
        const std::vector<Byte> deleted = card.device().image();
        ASSERT_NE(deleted[mode.listedAt], mode.listed);
        const auto records = card.session().history().list();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].action, history::Action::Delete);
        EXPECT_EQ(records[0].medium, history::Medium::Card);
        EXPECT_EQ(records[0].state, history::RecordState::Done);
        EXPECT_TRUE(records[0].title.has_value());

        card.device().resetCounters();
        ASSERT_EQ(card.run("undo"), 0) << card.err.str();
        EXPECT_EQ(card.device().image(), mode.card);
        ASSERT_EQ(card.run("redo"), 0) << card.err.str();
        EXPECT_EQ(card.device().image(), deleted);
        EXPECT_EQ(card.session().history().list().front().action, history::Action::Redo);
    }
}

TEST(CardHistory, undoWritesNothingOnAnotherCardOrACardChangedSince) {
    const ModeCase mode = modes().front();
    TempDir dir;
    writeFile(dir.file("card.img"), mode.card);
    CardSession card(dir.file("card.img"), dir.file("data"));
    ASSERT_EQ(card.run("save-delete", {"card", "2"}), 0) << card.err.str();
    const std::vector<Byte> deleted = card.device().image();

    // Another card: frame 1 differs.
    conv::Image other = conv::psCard();
    conv::addPsSave(other, {1}, 9);
    card.device().remove();
    ASSERT_TRUE(card.device().insert(other));
    card.device().resetCounters();
    EXPECT_EQ(card.run("undo"), 1);
    EXPECT_NE(card.err.str().find("not the card the change left"), std::string::npos)
        << card.err.str();
    EXPECT_EQ(card.device().counters().frameWrites, 0);

    // The same card, with a frame the delete wrote changed since.
    std::vector<Byte> changed = deleted;
    changed[128 * 2 + 127] ^= 0x01; // the checksum byte of directory frame 2, which the delete wrote
    card.device().remove();
    ASSERT_TRUE(card.device().insert(changed));
    card.device().resetCounters();
    EXPECT_EQ(card.run("undo"), 1);
    EXPECT_NE(card.err.str().find("changed since"), std::string::npos) << card.err.str();
    EXPECT_EQ(card.device().counters().frameWrites, 0);
    EXPECT_EQ(card.device().image(), changed);
}


// A paste into blocks never used keeps only the directory frames it writes: undone, the card
// lists as before, the pasted blocks (which held nothing) may keep the pasted bytes.
TEST(CardHistory, aPasteIntoFreeBlocksKeepsTheDirectoryAloneAndUndoesTheListing) {
    TempDir dir;
    const conv::Image card = writePasteCards(dir, {1}, {1, 2});
    CardSession session(dir.file("card.img"), dir.file("data"));
    ASSERT_EQ(session.run("save-copy", {dir.file("OTHER.GME").string(), "1", "card"}), 0)
        << session.err.str();
    const history::HistoryRecord record = session.session().history().list().front();
    EXPECT_EQ(record.action, history::Action::Paste);
    // Directory frames 2 and 3 (2 + 128 bytes each): blocks 2 and 3 held nothing.
    EXPECT_EQ(session.session().history().kept(record.id, history::kKeptBefore)->size(),
              2u * 130u);
    ASSERT_EQ(session.run("undo"), 0) << session.err.str();
    const std::vector<Byte> undone = session.device().image();
    EXPECT_TRUE(std::equal(undone.begin(), undone.begin() + 64 * 128, card.begin()));
}

// A change on the card whose record the history cannot complete stands: the card holds what was
// written, the change reports done, and the user is told as a warning that names the record.
// The same for an undo that the history cannot mark.
TEST(CardHistory, aChangeWhoseRecordCannotBeCompletedStandsAndIsTold) {
    using Call = FailingHistoryStore::Call;
    // Makes a change on the card through a history that fails; true when it reports done.
    using Change = std::function<bool(history::HistoryStore&, ops::OperationContext&)>;
    const Change remove = [](history::HistoryStore& store, ops::OperationContext& context) {
        ops::CardMedium medium(context);
        ops::HistoryJournal journal(store, context.user, false);
        medium.setJournal(&journal);
        ops::SaveClipboard clipboard;
        ops::UndeleteRecord undelete;
        const ops::TransferOutcome outcome =
            ops::DeleteSave(medium, context.user, clipboard, undelete, 1);
        journal.setTitle(outcome.title);
        medium.setJournal(nullptr);
        return outcome.done();
    };
    const Change format = [](history::HistoryStore& store, ops::OperationContext& context) {
        ops::WholeCardLog log(store, false, true);
        context.cardLog = &log;
        return ops::RunReformat(context, 1, false).result == ops::ReformatResult::Formatted;
    };
    const Change undo = [](history::HistoryStore& store, ops::OperationContext& context) {
        const history::StepOutcome outcome =
            ops::stepCardChange(store, context, store.list().front(), false, false);
        ops::warn(context.user, outcome.notice);
        return outcome.result == history::StepResult::Done;
    };
    struct Case {
        const char* name;
        const Change& change;
        Call failing;
        int textId;
        bool undoFirst; // the change to undo is made first, with a history that works
    } cases[] = {{"delete, finish", remove, Call::Finish, str::kHistoryNotFinished, false},
                 {"delete, title", remove, Call::SetTitle, str::kHistoryTitleNotKept, false},
                 {"format, finish", format, Call::Finish, str::kHistoryNotFinished, false},
                 {"undo, state", undo, Call::SetState, str::kHistoryNotMarked, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModeCase mode = modes().front();
        TempDir dir;
        writeFile(dir.file("card.img"), mode.card);
        CardSession card(dir.file("card.img"), dir.file("data"));
        if (c.undoFirst) {
            ASSERT_EQ(card.run("save-delete", {"card", "1"}), 0) << card.err.str();
        }
        const std::vector<Byte> before = card.device().image();
        FailingHistoryStore store(card.session().history());
        store.fail(c.failing);
        card.err.str({});
        bool done = false;
        ops::runOperation(card.session().reader(), card.session().user(),
                          [&](ops::OperationContext& context) { done = c.change(store, context); });
        EXPECT_TRUE(done) << card.err.str();
        EXPECT_NE(card.device().image(), before);
        const std::vector<history::HistoryRecord> records = card.session().history().list();
        const history::HistoryRecord& record = records.front();
        // The record told of: the change's own, or the one the undo took.
        const history::HistoryRecord& named = c.undoFirst ? records.at(1) : record;
        const std::string id = std::to_string(named.id);
        const std::string told =
            c.failing == Call::SetState
                ? str::format(c.textId, {id, "undone", store.kProblem})
                : str::format(c.textId, {id, store.kProblem});
        EXPECT_NE(card.err.str().find(told), std::string::npos) << card.err.str();
        EXPECT_EQ(record.state, c.failing == Call::Finish ? history::RecordState::Begun
                                                          : history::RecordState::Done);
    }
}

// A paste over a save that stops part-way may have written over part of it: the user is told that
// the history kept it, and the undo puts it back byte for byte, the frame it stopped at included.
TEST(CardHistory, aPasteOverASaveThatStopsIsToldAndUndoneByteForByte) {
    TempDir dir;
    const conv::Image card = writePasteCards(dir, {1, 2}, {1});
    CardSession session(dir.file("card.img"), dir.file("data"));
    vreader::Faults faults;
    faults.changedWriteFrames = {64 + 10}; // a frame of block 1's data, never kept as written
    session.device().setFaults(faults);

    EXPECT_EQ(session.run("save-copy", {dir.file("OTHER.GME").string(), "1", "card", "1"}), 1);
    EXPECT_NE(session.err.str().find(str::text(str::kPasteOverSaveStoppedKept)), std::string::npos)
        << session.err.str();
    const history::HistoryRecord record = session.session().history().list().front();
    EXPECT_EQ(record.state, history::RecordState::Stopped);
    EXPECT_EQ(record.stoppedFrame, 64 + 10);

    session.device().setFaults({});
    ASSERT_EQ(session.run("undo"), 0) << session.err.str();
    EXPECT_EQ(session.device().image(), card);
}

// A paste into blocks that held nothing keeps no data of them, yet its record names the data
// frame where it stopped, not the first directory frame it had yet to write; the undo leaves the
// blocks free again.
TEST(CardHistory, aPasteIntoFreeBlocksThatStopsIsRecordedAtTheFrameItStoppedAt) {
    TempDir dir;
    const conv::Image card = writePasteCards(dir, {1}, {1, 2});
    CardSession session(dir.file("card.img"), dir.file("data"));
    vreader::Faults faults;
    faults.changedWriteFrames = {3 * 64 + 5}; // a frame of block 3, the second block pasted
    session.device().setFaults(faults);

    EXPECT_EQ(session.run("save-copy", {dir.file("OTHER.GME").string(), "1", "card"}), 1);
    const history::HistoryRecord record = session.session().history().list().front();
    EXPECT_EQ(record.state, history::RecordState::Stopped);
    EXPECT_EQ(record.stoppedFrame, 3 * 64 + 5);
    ASSERT_EQ(session.run("history"), 0) << session.err.str();
    EXPECT_NE(session.out.str().find("stopped at frame 197"), std::string::npos)
        << session.out.str();

    session.device().setFaults({});
    ASSERT_EQ(session.run("undo"), 0) << session.err.str();
    const std::vector<Byte> undone = session.device().image();
    EXPECT_TRUE(std::equal(undone.begin(), undone.begin() + 64 * 128, card.begin()));
    EXPECT_EQ(session.session().history().find(record.id)->state, history::RecordState::Undone);
}

} // namespace
} // namespace ombrel::test
