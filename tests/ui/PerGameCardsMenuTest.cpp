// Tools > Split into Per-Game Cards and Merge Cards over files in memory, with scripted choices.
#include "ui/PerGameCardsMenu.h"
#include "convert/ConvertFixture.h"
#include "platform/SettingsStore.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include "ui/FileChooser.h"
#include <QAction>
#include <QMenu>
#include <deque>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

using namespace test::conv;

// No reader: the card is not offered as a source.
class NoReaderWork : public ops::ReaderWork {
public:
    // Refuses every operation and drops the callback without calling it, so a test that came to
    // wait for the reader would show no progress instead of hanging.
    [[nodiscard]] bool start(ops::Operation, std::function<void()>) override { return false; }
    [[nodiscard]] bool poll(ops::Operation, std::function<void()>) override { return false; }
    void cancel() override {}
    bool busy() const override { return false; }
    ops::ReaderFacts facts() const override { return {}; }
    // Runs the task before returning, so posted work needs no event loop here.
    void post(std::function<void()> task) override { task(); }
};

// The answers are queued before a command runs: `chosen` feeds the file dialogs and `picks` the
// list dialogs, each from the front. What was asked is kept in `purposes` and `items`. `cards` is
// constructed from the members declared above it, so those must stay ahead of it in the class.
class PerGameCardsMenuTest : public ::testing::Test {
protected:
    PerGameCardsMenuTest() {
        settings.setString(settings::kDbPath, "/d/");
        settings.setString(settings::kDbName, "cur.GME");
        // The purpose is recorded even when no answer is left. An empty queue gives an empty path,
        // which stands for a cancelled dialog.
        chooser.answerWith([this](const FileChoice& choice) {
            purposes.push_back(choice.purpose);
            QString path = chosen.empty() ? QString() : chosen.front();
            if (!chosen.empty())
                chosen.pop_front();
            return path;
        });
        // An empty queue gives -1, the cancelled choice; otherwise the answer is a zero-based
        // index into the list just recorded.
        cards.setItemChooser([this](const QString&, const QString&, const QStringList& list) {
            items.push_back(list);
            const int index = picks.empty() ? -1 : picks.front();
            if (!picks.empty())
                picks.pop_front();
            return index;
        });
    }

    MemorySettings settings;
    test::MemoryFileStore files;
    test::ScriptedUser user;
    NoReaderWork work;
    QMenu menu;
    FileChooser chooser;
    // Counts calls of the last callback given to `cards`.
    int listed = 0;
    PerGameCardsMenu cards{&menu,
                           nullptr,
                           work,
                           user,
                           settings,
                           files,
                           chooser,
                           [] { return CardMode::PlayStation; },
                           [this] { ++listed; }};
    std::deque<QString> chosen;
    std::deque<int> picks;
    std::vector<QStringList> items;
    std::vector<FileChoice::Purpose> purposes;
};

TEST_F(PerGameCardsMenuTest, theCurrentFileSplitsIntoTheChosenLayoutAndMergesBack) {
    // One save in block 2 and one over blocks 4 and 5. The gaps at blocks 1 and 3 let the merge
    // below show that it packs the saves.
    Image card = psCard();
    addPsSave(card, {2}, 5);
    addPsSave(card, {4, 5}, 6);
    files.files["/d/cur.GME"] = gmeFile(card, {{1, "two"}});

    picks = {0, 2}; // the current file; MemCard PRO
    chosen = {"/sd"};
    cards.split();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].size(), 2); // no reader: the current file and another file
    EXPECT_EQ(items[1][2], QString::fromStdString(std::string(str::text(str::kLayoutMemcardPro))));
    EXPECT_EQ(purposes.back(), FileChoice::Purpose::Folder);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().icon, MessageIcon::Information) << user.messages.back().text;
    // The fixture's names hold no full product code: each save is a game of its own.
    const std::filesystem::path first = "/sd/BESLES-05/BESLES-05-1.mcd";
    const std::filesystem::path second = "/sd/BESLES-06/BESLES-06-1.mcd";
    ASSERT_TRUE(files.files.count(first));
    ASSERT_TRUE(files.files.count(second));
    EXPECT_TRUE(files.folders.count("/sd/BESLES-05"));

    // Several files come back from one dialog as a single string with a line break between the
    // paths. The second answer is the file to merge into.
    chosen = {QString::fromStdString(first.string() + "\n" + second.string()), "/d/cur.GME"};
    cards.merge();
    // The merge asks for its sources first and its target second, so the sources are the last
    // entry but one.
    EXPECT_EQ(purposes[purposes.size() - 2], FileChoice::Purpose::ExistingFiles);
    EXPECT_EQ(user.messages.back().icon, MessageIcon::Information) << user.messages.back().text;
    EXPECT_EQ(listed, 1); // the merge wrote the current file
    const Image merged = files.files["/d/cur.GME"];
    // Block n of the merged image starts at kGmeImage + n * 8192. The save from block 2 now sits
    // in block 1, and the one from blocks 4 and 5 in blocks 2 and 3.
    EXPECT_EQ(slice(merged, kGmeImage + 8192, 8192), slice(card, 2 * 8192, 8192));
    EXPECT_EQ(slice(merged, kGmeImage + 2 * 8192, 2 * 8192), slice(card, 4 * 8192, 2 * 8192));
}

TEST_F(PerGameCardsMenuTest, aFileOfFourPaksIsSplitFromThePakChosen) {
    // Only this pak holds a note, on page 5, so the output shows which pak was read.
    Image second = pak();
    addNote(second, 0, {5}, 1);
    // Controllers 1 to 4: an empty pak, the pak with the note, two empty paks.
    Image four;
    for (const Image& one : {pak(), second, pak(), pak()})
        four.insert(four.end(), one.begin(), one.end());
    files.files["/d/four.mpk"] = four;

    // Indices count from zero, so 1 is the second pak. No cur.GME is in the store, which leaves
    // "another file" as entry 0.
    picks = {0, 1, 0}; // another file (no current one); pak 2; raw paks
    chosen = {"/d/four.mpk", "/out"};
    cards.split();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].size(), 4); // the four paks
    EXPECT_EQ(items[2].size(), 2); // the pak layouts
    ASSERT_TRUE(files.files.count("/out/NTWE.mpk")) << user.messages.back().text;
    // Page 5 starts at byte 5 * 256 = 1280, in the written pak as in the source.
    EXPECT_EQ(slice(files.files["/out/NTWE.mpk"], 5 * 256, 256), slice(second, 5 * 256, 256));
}

TEST_F(PerGameCardsMenuTest, aCancelledChoiceWritesNothing) {
    files.files["/d/cur.GME"] = gmeFile(psCard());
    picks = {0, -1}; // the layout is cancelled
    cards.split();
    // With no path queued, the first dialog of the merge counts as cancelled.
    chosen = {};
    cards.merge();
    // The one file left is the current file put there above; a cancelled command gives no message
    // either.
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_TRUE(user.messages.empty());
}

} // namespace
} // namespace ombrel::ui
