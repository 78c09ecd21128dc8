// Whole-card writes keep the card first: restore and re-format in both modes undone byte for
// byte and redone; an empty card keeps its directory alone; --no-snapshot keeps nothing; a
// restore stopped at a chosen frame is recorded so and told at the next start.
#include "app/cli/Cli.h"
#include "convert/ConvertFixture.h"
#include "history/CardSession.h"
#include "ops/CardHistory.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <gtest/gtest.h>
#include <numeric>

namespace ombrel::test {
namespace {

struct WholeCase {
    const char* name;
    conv::Image card;     // on the card before
    conv::Image fileCard; // what the restored file holds
    std::string fileName;
};

std::vector<WholeCase> cases() {
    conv::Image ps = conv::psCard();
    conv::addPsSave(ps, {1, 2}, 3);
    conv::addPsSave(ps, {9}, 5);
    conv::Image psFile = conv::psCard();
    conv::addPsSave(psFile, {1}, 8);
    conv::Image pak = conv::pak();
    conv::addNote(pak, 0, {5, 6}, 4);
    conv::Image pakFile = conv::pak();
    conv::addNote(pakFile, 0, {9}, 2);
    return {{"PlayStation", ps, psFile, "in.GME"}, {"N64", pak, pakFile, "in.N64"}};
}

TEST(WholeCardHistory, restoreAndFormatKeepTheCardAndComeBackByteForByte) {
    for (const WholeCase& c : cases()) {
        for (const std::string command : {"restore", "format"}) {
            SCOPED_TRACE(std::string(c.name) + " " + command);
            TempDir dir;
            writeFile(dir.file("card.img"), c.card);
            const bool n64 = c.fileName.ends_with("N64");
            writeFile(dir.file(c.fileName), n64 ? conv::n64File(c.fileCard)
                                                 : conv::gmeFile(c.fileCard));
            CardSession card(dir.file("card.img"), dir.file("data"));
            const std::vector<std::string> args =
                command == "restore" ? std::vector<std::string>{dir.file(c.fileName).string()}
                                     : std::vector<std::string>{};
            ASSERT_EQ(card.run(command, args), 0) << card.err.str();
            const std::vector<Byte> after = card.device().image();
            ASSERT_NE(after, c.card);
            const history::HistoryRecord record = card.session().history().list().front();
            EXPECT_EQ(record.action, command == "restore" ? history::Action::Restore
                                                          : history::Action::Format);
            EXPECT_EQ(record.medium, history::Medium::Card);
            EXPECT_EQ(record.state, history::RecordState::Done);
            EXPECT_FALSE(record.snapshotSkipped);

            ASSERT_EQ(card.run("undo"), 0) << card.err.str();
            EXPECT_EQ(card.device().image(), c.card);
            ASSERT_EQ(card.run("redo"), 0) << card.err.str();
            EXPECT_EQ(card.device().image(), after);

            // What the record kept, as a database file of the card as it was.
            const std::filesystem::path out = dir.file(n64 ? "was.N64" : "was.GME");
            ASSERT_EQ(card.run("history", {"export", std::to_string(record.id), out.string()}), 0)
                << card.err.str();
            const std::vector<Byte> exported = readFile(out);
            const std::size_t image = n64 ? conv::kN64Image : conv::kGmeImage;
            ASSERT_EQ(exported.size(), image + c.card.size());
            EXPECT_TRUE(std::equal(c.card.begin(), c.card.end(), exported.begin() + image));
        }
    }
}

TEST(WholeCardHistory, anEmptyCardKeepsItsDirectoryAndNoSnapshotKeepsNothing) {
    const WholeCase c = cases().front();
    TempDir dir;
    writeFile(dir.file("empty.img"), conv::psCard());
    writeFile(dir.file(c.fileName), conv::gmeFile(c.fileCard));
    {
        CardSession card(dir.file("empty.img"), dir.file("data"));
        ASSERT_EQ(card.run("restore", {dir.file(c.fileName).string()}), 0) << card.err.str();
        const history::HistoryRecord record = card.session().history().list().front();
        EXPECT_TRUE(record.snapshotSkipped);
        // Block 0 alone: 64 frames of 128 bytes, each with its number.
        EXPECT_EQ(card.session().history().kept(record.id, history::kKeptBefore)->size(),
                  64u * 130u);
        ASSERT_EQ(card.run("undo"), 0) << card.err.str();
        // The directory is back; block 1, which held nothing, may keep the restored bytes.
        const std::vector<Byte> image = card.device().image();
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + 64 * 128, conv::psCard().begin()));
    }
    writeFile(dir.file("card.img"), c.card);
    CardSession card(dir.file("card.img"), dir.file("data2"), {"--yes", "--no-snapshot"});
    ASSERT_EQ(card.run("restore", {dir.file(c.fileName).string()}), 0) << card.err.str();
    EXPECT_FALSE(card.session().history().kept(card.session().history().list().front().id,
                                               history::kKeptBefore));
    const std::vector<Byte> restored = card.device().image();
    EXPECT_EQ(card.run("undo"), 1);
    EXPECT_EQ(card.device().image(), restored);
}


// A PlayStation restore of c onto the card in dir, pulled once it is into block 1: the frame it
// stopped at, as its record says.
int stopRestore(const TempDir& dir, const WholeCase& c) {
    writeFile(dir.file("card.img"), c.card);
    writeFile(dir.file(c.fileName), conv::gmeFile(c.fileCard));
    CardSession card(dir.file("card.img"), dir.file("data"), {"--yes", "--wait", "0"});
    // The copy reads 1,024 frames; the card is pulled once the restore is into block 1
    // (each frame written is read back).
    vreader::Faults pull;
    pull.pullCardAfterFrames = 1024 + 180;
    card.device().setFaults(pull);
    EXPECT_EQ(card.run("restore", {dir.file(c.fileName).string()}), 1);
    const history::HistoryRecord record = card.session().history().list().front();
    EXPECT_EQ(record.state, history::RecordState::Stopped);
    EXPECT_GT(record.stoppedFrame, 64);
    EXPECT_LT(record.stoppedFrame, 128);
    return record.stoppedFrame;
}

// The card as a restore of c that stopped at `stoppedAt` left it.
conv::Image partlyRestored(const WholeCase& c, int stoppedAt) {
    conv::Image partly = c.card;
    const conv::Image file = conv::gmeFile(c.fileCard);
    for (std::size_t f = 0; f < std::size_t(stoppedAt); ++f)
        std::copy_n(file.begin() + std::ptrdiff_t(conv::kGmeImage + f * 128), 128,
                    partly.begin() + std::ptrdiff_t(f * 128));
    return partly;
}

TEST(WholeCardHistory, aRestoreStoppedAtAChosenFrameIsToldAtTheNextStartAndUndone) {
    const WholeCase c = cases().front();
    TempDir dir;
    const int stoppedAt = stopRestore(dir, c);
    // The next start says so once on standard error, and history shows it.
    std::ostringstream out, errors;
    EXPECT_EQ(cli::runCli({"history"}, cli::CliTerminal{out, errors, nullptr, false,
                                                        dir.file("data")},
                          MemorySettings{}),
              0);
    EXPECT_NE(errors.str().find("An interrupted change is in the history: Restore onto the card"),
              std::string::npos)
        << errors.str();
    EXPECT_NE(errors.str().find("stopped at frame " + std::to_string(stoppedAt)),
              std::string::npos)
        << errors.str();
    EXPECT_NE(out.str().find("restore"), std::string::npos);

    // Back with the card as the restore left it, the undo gives back what the written frames held.
    CardSession card(dir.file("card.img"), dir.file("data"));
    card.device().remove();
    ASSERT_TRUE(card.device().insert(partlyRestored(c, stoppedAt)));
    ASSERT_EQ(card.run("undo"), 0) << card.err.str();
    EXPECT_EQ(card.device().image(), c.card);
}

// The stopped restore is finished from where it stopped, only onto the card it left; the frames
// it writes then are a change of their own, and an undo back to the restore takes both back.
TEST(WholeCardHistory, aStoppedRestoreIsFinishedFromWhereItStoppedOntoTheSameCardOnly) {
    const WholeCase c = cases().front();
    TempDir dir;
    const int stoppedAt = stopRestore(dir, c);
    CardSession card(dir.file("card.img"), dir.file("data"));
    const std::int64_t id = card.session().history().list().front().id;
    // The card as it was before the restore is not the card it left.
    card.device().remove();
    ASSERT_TRUE(card.device().insert(c.card));
    EXPECT_EQ(card.run("history", {"resume", std::to_string(id)}), 1);
    EXPECT_EQ(card.device().image(), c.card);

    card.device().remove();
    ASSERT_TRUE(card.device().insert(partlyRestored(c, stoppedAt)));
    ASSERT_EQ(card.run("history", {"resume", std::to_string(id)}), 0) << card.err.str();
    // The file's header marks blocks 0 and 1 used: frames 0..127 come from it, the rest stays.
    EXPECT_EQ(card.device().image(), partlyRestored(c, 128));
    EXPECT_EQ(card.session().history().find(id)->state, history::RecordState::Done);
    const history::HistoryRecord rest = card.session().history().list().front();
    EXPECT_EQ(rest.action, history::Action::Restore);
    EXPECT_EQ(rest.target, id);
    EXPECT_EQ(rest.state, history::RecordState::Done);
    // Done now: there is nothing left to finish.
    EXPECT_EQ(card.run("history", {"resume", std::to_string(id)}), 1);

    ASSERT_EQ(card.run("undo", {std::to_string(id)}), 0) << card.err.str();
    EXPECT_EQ(card.device().image(), c.card);
}

// A finish that stops (the card pulled, no wait) says whether it wrote part of the rest; the
// restore's record stays stopped where it was, so that it can be finished again.
TEST(WholeCardHistory, aFinishThatStopsSaysWhatItLeftAndTheRestoreStaysStopped) {
    const WholeCase c = cases().front();
    TempDir dir;
    const int stoppedAt = stopRestore(dir, c);
    const struct {
        int pullAfter; // frames into the finish: its reads, then its writes (each read back)
        int textId;
        bool written;
    } stops[] = {{40, str::kHistoryResumeNotWritten, false},
                 {128 + 40, str::kHistoryResumeStopped, true}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.pullAfter);
        CardSession card(dir.file("card.img"), dir.file("data"), {"--yes", "--wait", "0"});
        const std::int64_t id = card.session().history().list().back().id; // the restore
        card.device().remove();
        ASSERT_TRUE(card.device().insert(partlyRestored(c, stoppedAt)));
        vreader::Faults pull;
        pull.pullCardAfterFrames = stop.pullAfter;
        card.device().setFaults(pull);
        EXPECT_EQ(card.run("history", {"resume", std::to_string(id)}), 1);
        EXPECT_NE(card.err.str().find(str::format(stop.textId, "Restore onto the card")),
                  std::string::npos)
            << card.err.str();
        EXPECT_EQ(card.device().takeBackCard() != partlyRestored(c, stoppedAt), stop.written);
        EXPECT_EQ(card.session().history().find(id)->state, history::RecordState::Stopped);
        EXPECT_EQ(card.session().history().find(id)->stoppedFrame, stoppedAt);
    }
}

// An undo or redo of a restore whose write fails says whether it wrote part of what it was to
// write and whether it can be tried again, and the restore's record stays as it was. Tried
// again, it writes the rest, or is refused where a frame it wrote no longer holds what the
// restore (or the undo) left.
TEST(WholeCardHistory, anUndoOrRedoThatStopsSaysWhatItLeftAndWhetherItCanBeTriedAgain) {
    const WholeCase c = cases().front();
    std::vector<unsigned> everyFrame(1024);
    std::iota(everyFrame.begin(), everyFrame.end(), 0u);
    const struct {
        bool redo;
        std::vector<unsigned> failing; // frames whose writes fail
        int textId;
        bool again; // tried again, it goes through
    } stops[] = {
        {false, everyFrame, str::kHistoryUndoNotWritten, true},
        // Frame 16, written first, holds what it held before: nothing to tell the undo apart.
        {false, {17}, str::kHistoryUndoStoppedAgain, true},
        {false, {100}, str::kHistoryUndoStopped, false},
        {true, everyFrame, str::kHistoryRedoNotWritten, true},
        {true, {100}, str::kHistoryRedoStopped, false},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(std::to_string(stop.failing.front()) + (stop.redo ? " redo" : " undo"));
        TempDir dir;
        writeFile(dir.file("card.img"), c.card);
        writeFile(dir.file(c.fileName), conv::gmeFile(c.fileCard));
        CardSession card(dir.file("card.img"), dir.file("data"), {"--yes", "--wait", "0"});
        ASSERT_EQ(card.run("restore", {dir.file(c.fileName).string()}), 0) << card.err.str();
        const std::vector<Byte> restored = card.device().image();
        const std::int64_t id = card.session().history().list().front().id;
        if (stop.redo) {
            ASSERT_EQ(card.run("undo"), 0) << card.err.str();
        }
        const std::vector<Byte> before = card.device().image();
        const history::RecordState state =
            stop.redo ? history::RecordState::Undone : history::RecordState::Done;
        vreader::Faults faults;
        faults.failingWriteFrames = stop.failing;
        card.device().setFaults(faults);
        const std::string step = stop.redo ? "redo" : "undo";
        EXPECT_EQ(card.run(step), 1);
        EXPECT_NE(card.err.str().find(str::format(
                      stop.textId, {"Restore onto the card", stop.redo ? "undone" : "done"})),
                  std::string::npos)
            << card.err.str();
        const std::vector<Byte> stopped = card.device().image();
        EXPECT_EQ(stopped != before, !stop.again);
        EXPECT_EQ(card.session().history().find(id)->state, state);
        const history::HistoryRecord own = card.session().history().list().front();
        EXPECT_EQ(own.action, stop.redo ? history::Action::Redo : history::Action::Undo);
        EXPECT_EQ(own.state, history::RecordState::Stopped);

        card.device().setFaults({});
        EXPECT_EQ(card.run(step), stop.again ? 0 : 1) << card.err.str();
        EXPECT_EQ(card.device().image(), stop.again ? (stop.redo ? restored : c.card) : stopped);
        if (!stop.again) {
            // The directory, written last, is as it was: the data frames written tell it.
            EXPECT_NE(card.err.str().find(str::format(str::kHistoryCardChanged,
                                                      "Restore onto the card")),
                      std::string::npos)
                << card.err.str();
        }
    }
}

// A restore writes only the blocks its file marks used: one that stops where the next of them
// begins is recorded as stopped at that frame, not at the free block after the last one written.
TEST(WholeCardHistory, aRestoreStoppedBetweenBlocksIsRecordedAtTheFrameItWasToWriteNext) {
    const WholeCase c = cases().front();
    conv::Image fileCard = conv::psCard();
    conv::addPsSave(fileCard, {3}, 8); // blocks 0 and 3 are written
    TempDir dir;
    writeFile(dir.file("card.img"), c.card);
    writeFile(dir.file(c.fileName), conv::gmeFile(fileCard));
    CardSession card(dir.file("card.img"), dir.file("data"), {"--yes"});
    vreader::Faults faults;
    faults.failingWriteFrames = {3 * 64};
    card.device().setFaults(faults);
    EXPECT_EQ(card.run("restore", {dir.file(c.fileName).string()}), 1);
    const history::HistoryRecord record = card.session().history().list().front();
    EXPECT_EQ(record.state, history::RecordState::Stopped);
    EXPECT_EQ(record.stoppedFrame, 3 * 64);
}


// An undo, a redo and the finish of a restore stopped inside block 0 write the data frames
// first and the directory (PlayStation frames 0..15, pak pages 0..4) last: with the first
// directory frame's write failing, everything else is on the card and the directory is as it was.
TEST(WholeCardHistory, undoRedoAndFinishWriteTheDirectoryLast) {
    const struct {
        std::size_t kase; // into cases()
        const char* step; // "undo", "redo" or "resume"
    } steps[] = {{0, "undo"}, {0, "redo"}, {1, "undo"}, {1, "redo"}, {0, "resume"}};
    for (const auto& s : steps) {
        const WholeCase c = cases()[s.kase];
        SCOPED_TRACE(std::string(c.name) + " " + s.step);
        const bool n64 = c.fileName.ends_with("N64");
        const std::size_t frameSize = n64 ? 256 : 128;
        const unsigned directory = n64 ? 5 : 16;
        const bool resume = std::string(s.step) == "resume";
        TempDir dir;
        writeFile(dir.file("card.img"), c.card);
        writeFile(dir.file(c.fileName), n64 ? conv::n64File(c.fileCard) : conv::gmeFile(c.fileCard));
        CardSession card(dir.file("card.img"), dir.file("data"), {"--yes", "--wait", "0"});
        if (resume) {
            // Pulled a few frames into block 0, after the copy's reads (each frame written is
            // read back).
            vreader::Faults pull;
            pull.pullCardAfterFrames = 1024 + 16 + 16;
            card.device().setFaults(pull);
        }
        EXPECT_EQ(card.run("restore", {dir.file(c.fileName).string()}), resume ? 1 : 0)
            << card.err.str();
        const history::HistoryRecord restore = card.session().history().list().front();
        unsigned firstDirectoryWrite = 0;
        std::vector<Byte> target = c.card;
        if (resume) {
            ASSERT_GT(restore.stoppedFrame, 0);
            ASSERT_LT(restore.stoppedFrame, int(directory));
            firstDirectoryWrite = unsigned(restore.stoppedFrame);
            card.device().remove();
            ASSERT_TRUE(card.device().insert(partlyRestored(c, restore.stoppedFrame)));
            target = partlyRestored(c, 128);
        } else if (std::string(s.step) == "redo") {
            target = card.device().image();
            ASSERT_EQ(card.run("undo"), 0) << card.err.str();
        }
        const std::vector<Byte> before = card.device().image();
        vreader::Faults faults;
        faults.failingWriteFrames = {firstDirectoryWrite};
        card.device().setFaults(faults);
        EXPECT_EQ(resume ? card.run("history", {"resume", std::to_string(restore.id)})
                         : card.run(s.step),
                  1);
        const std::vector<Byte> stopped = card.device().image();
        ASSERT_EQ(stopped.size(), target.size());
        for (std::size_t f = 0; f * frameSize < stopped.size(); ++f) {
            const std::vector<Byte>& want = f < directory ? before : target;
            const auto at = [&](const std::vector<Byte>& image) {
                return image.begin() + std::ptrdiff_t(f * frameSize);
            };
            ASSERT_TRUE(std::equal(at(stopped), at(stopped) + std::ptrdiff_t(frameSize), at(want)))
                << "frame " << f;
        }
        EXPECT_NE(stopped, before);
    }
}


// The program ended in the middle of a restore: the record stays begun, with the card kept but
// not what was written. Its undo puts the whole kept card back, once the user says it is that
// card.
TEST(WholeCardHistory, aChangeLeftBegunIsUndoneFromWhatItKept) {
    const WholeCase c = cases().front();
    TempDir dir;
    writeFile(dir.file("card.img"), c.card);
    CardSession card(dir.file("card.img"), dir.file("data"));
    {
        ops::WholeCardLog log(card.session().history(), false, true);
        ops::runOperation(card.session().reader(), card.session().user(),
                          [&](ops::OperationContext& context) {
                              ASSERT_TRUE(log.begin(context, ChangeKind::Restore));
                          });
    } // never finished
    const history::HistoryRecord record = card.session().history().list().front();
    ASSERT_EQ(record.state, history::RecordState::Begun);
    // What the restore had written before the program ended.
    conv::Image partly = c.card;
    std::fill(partly.begin(), partly.begin() + 64 * 128, Byte(0x11));
    card.device().remove();
    ASSERT_TRUE(card.device().insert(partly));
    ASSERT_EQ(card.run("undo", {std::to_string(record.id)}), 0) << card.err.str();
    EXPECT_EQ(card.device().image(), c.card);
    EXPECT_EQ(card.session().history().find(record.id)->state, history::RecordState::Undone);
}

} // namespace
} // namespace ombrel::test
