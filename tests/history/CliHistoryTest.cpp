// The history from the command line: a change to a database file listed, undone, redone, kept
// content exported, and a history that cannot be written refusing the change.
#include "app/cli/Cli.h"
#include "app/cli/CliFiles.h"
#include "app/cli/CliSession.h"
#include "convert/ConvertFixture.h"
#include "history/Undo.h"
#include "res/HistoryTexts.h"
#include "res/StringTable.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ombrel::test {
namespace {

// Each test drives the command line against one database file holding two saves, block 1 and
// blocks 2 and 3. Every call of tool() is a run of its own with new settings, so what undo and
// redo know must come from the history kept in the data folder. The bytes written by SetUp stay in
// original, against which the tests compare the file after a refusal or an undo.
class CliHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        conv::Image card = conv::psCard();
        conv::addPsSave(card, {1}, 3);
        conv::addPsSave(card, {2, 3}, 5);
        original = conv::gmeFile(card);
        writeFile(file, original);
    }
    // Gives the run no terminal to ask on, so a command that needs a yes goes ahead only when the
    // arguments carry --yes. The data folder is a parameter so that a test can name the history's
    // place itself; the overload below always uses the same one, which lets one run undo what an
    // earlier run did.
    ToolRun tool(std::vector<std::string> args, const std::filesystem::path& data) {
        std::ostringstream out, err;
        ToolRun run;
        run.status =
            cli::runCli(args, cli::CliTerminal{out, err, nullptr, false, data}, MemorySettings{});
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    ToolRun tool(std::vector<std::string> args) { return tool(std::move(args), dir.file("data")); }
    // The records come newest first, so index 0 is the latest change and older ones move up by one
    // with each undo or redo. Output that is not a JSON array gives an empty array here, which is
    // why tests check the size before they rely on an index.
    QJsonArray history() {
        const ToolRun run = tool({"--json", "history"});
        EXPECT_EQ(run.status, 0) << run.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are built in the order of
    // their declaration.
    std::filesystem::path file = dir.file("CARD.GME");
    std::vector<Byte> original;
};

TEST_F(CliHistoryTest, aDeleteIsListedUndoneRedoneAndItsKeptFileExported) {
    ASSERT_EQ(tool({"--yes", "save-delete", file.string(), "1"}).status, 0);
    const std::vector<Byte> deleted = readFile(file);
    // The card image starts at kGmeImage in the file and its frames are 128 bytes long, so this is
    // the first byte of directory frame 1, the state of block 1: 0x51 while a save starts there,
    // 0xA1 once that save is deleted.
    EXPECT_EQ(deleted[conv::kGmeImage + 128], 0xA1);

    QJsonArray records = history();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject r = records[0].toObject();
    EXPECT_TRUE(r["id"].isDouble());
    EXPECT_EQ(r["action"].toString(), "delete");
    EXPECT_EQ(r["medium"].toString(), "file");
    EXPECT_EQ(r["mode"].toString(), "PlayStation");
    EXPECT_EQ(r["path"].toString().toStdString(), file.string());
    EXPECT_TRUE(r["title"].isString());
    EXPECT_EQ(r["state"].toString(), "done");
    EXPECT_TRUE(r["time"].toString().endsWith('Z')) << r["time"].toString().toStdString();
    // Kept now, while the delete is the only record; the undo and redo below put their own records
    // in front of it.
    const std::string id = std::to_string(r["id"].toInt());

    // Without --yes and a terminal the question is declined: nothing is written.
    EXPECT_EQ(tool({"undo"}).status, 1);
    EXPECT_EQ(readFile(file), deleted);
    ASSERT_EQ(tool({"--yes", "undo"}).status, 0);
    EXPECT_EQ(readFile(file), original);
    // The undo added a record at index 0, so the delete has moved to index 1, and it is the delete
    // whose state changes.
    EXPECT_EQ(history()[1].toObject()["state"].toString(), "undone");
    // The undo's own record does not count as a change to undo, and the delete is already undone,
    // so a second undo must find nothing rather than flip the file back.
    ToolRun run = tool({"--yes", "undo"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::text(str::kHistoryNothingToUndo)), std::string::npos) << run.err;

    ASSERT_EQ(tool({"--yes", "redo"}).status, 0);
    EXPECT_EQ(readFile(file), deleted);
    records = history();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].toObject()["action"].toString(), "redo");
    EXPECT_EQ(records[1].toObject()["action"].toString(), "undo");
    // The one undone change has been redone, so nothing is left to redo.
    EXPECT_EQ(tool({"--yes", "redo"}).status, 1);

    const std::filesystem::path out = dir.file("was.GME");
    // The delete's record still gives the file as it was before the delete, although the change
    // has been undone and redone since.
    ASSERT_EQ(tool({"history", "export", id, out.string()}).status, 0);
    EXPECT_EQ(readFile(out), original);
    // A well-formed number that no record has is a failure, status 1; a word where the number
    // belongs is a usage error, status 2. Both name an output file that was not used before.
    EXPECT_EQ(tool({"history", "export", "999", dir.file("x.GME").string()}).status, 1);
    EXPECT_EQ(tool({"history", "export", "one", dir.file("x.GME").string()}).status, 2);
}

// The plain listing, a line a record, newest first: its number, time, action, where, title,
// state, and the record an undo or redo took.
TEST_F(CliHistoryTest, thePlainListingGivesEachRecordOnALine) {
    ASSERT_EQ(tool({"--yes", "save-delete", file.string(), "1"}).status, 0);
    ASSERT_EQ(tool({"--yes", "undo"}).status, 0);
    const QJsonArray records = history();
    ASSERT_EQ(records.size(), 2);
    // Ids and times differ from run to run, so the expected text is built from the JSON listing of
    // the same records. Ids are JSON numbers and are read as 64-bit integers; the other fields are
    // strings.
    const auto field = [&](int record, const char* name) {
        const QJsonValue value = records[record].toObject()[name];
        return value.isDouble() ? std::to_string(value.toInteger())
                                : value.toString().toStdString();
    };
    // Both lines share this middle part because the undo's record carries the path and title of
    // the delete it took. With ids 2 and 1, the first line ends in "done  (record 1)" and the
    // second in "undone".
    const std::string where = "  " + file.string() + "  '" + field(1, "title") + "'  ";
    const ToolRun run = tool({"history"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, field(0, "id") + "  " + field(0, "time") + "  undo" + where + "done  (record " +
                           field(1, "id") + ")\n" + field(1, "id") + "  " + field(1, "time") +
                           "  delete" + where + "undone\n");
}

TEST_F(CliHistoryTest, anUndoOfAFileChangedSinceWritesNothing) {
    ASSERT_EQ(tool({"--yes", "save-delete", file.string(), "1"}).status, 0);
    std::vector<Byte> changed = readFile(file);
    // Byte 9 of block 2, which belongs to the other save, not the deleted one: a change anywhere
    // in that data is enough to refuse the undo. The exclusive or makes the byte differ whatever
    // it held.
    changed[conv::kGmeImage + 2 * 8192 + 9] ^= 0x40;
    writeFile(file, changed);
    const ToolRun run = tool({"--yes", "undo"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("was changed since"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(file), changed);
}

TEST_F(CliHistoryTest, aHistoryThatCannotBeWrittenRefusesTheChange) {
    // The data folder is a plain file: no history can be made in it.
    writeFile(dir.file("data"), {1});
    const ToolRun run = tool({"--yes", "save-delete", file.string(), "1"}, dir.file("data"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(str::format(str::kFileNoHistory, file.string())), std::string::npos)
        << run.err;
    // With why: the folder the history goes in could not be made.
    const std::string why =
        str::format(str::kHistoryFolderNotMade, {dir.file("data").string(), ""});
    EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
    EXPECT_EQ(readFile(file), original);
    // The history's own commands say so too, rather than finding nothing.
    for (const char* command : {"history", "undo", "redo"}) {
        // With --yes, so that undo and redo cannot fail merely because their question was
        // declined.
        const ToolRun listed = tool({"--yes", command});
        EXPECT_EQ(listed.status, 1) << command;
        EXPECT_NE(listed.err.find(str::format(str::kHistoryUnavailable, why)), std::string::npos)
            << listed.err;
        EXPECT_TRUE(listed.out.empty()) << listed.out;
    }
}

// A step that failed because its file could not be written says why on standard error, after
// its own text.
TEST(CliHistory, aStepWhoseFileCouldNotBeWrittenSaysWhy) {
    cli::CliOptions options;
    std::ostringstream out, err;
    ScriptedUser user;
    const MemorySettings settings;
    cli::CliSession session(options, out, err, user, settings);
    const std::filesystem::path path = "/db/CARD.GME";
    // The outcome is made by hand, so no write has to fail for real. The text searched for below
    // joins the outcome's own words and the reason with a line break, which checks their order as
    // well as their presence.
    const history::StepOutcome failed{
        history::StepResult::Failed, "Not written.", {}, FileError{FileProblem::WriteFailed, path}};
    EXPECT_EQ(cli::tellOutcome(session, failed), cli::kExitFailed);
    EXPECT_NE(err.str().find("Not written.\n" + str::format(str::kFileWriteFailed, path.string())),
              std::string::npos)
        << err.str();
}

} // namespace
} // namespace ombrel::test
