// The Tools menu over database files in memory, with scripted file choosers and answers.
#include "ui/ToolsMenu.h"
#include "convert/ConvertFixture.h"
#include "platform/SettingsStore.h"
#include "res/StringTable.h"
#include "support/MemoryFileStore.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include "ui/DragSaveFile.h"
#include "ui/FileChooser.h"
#include "ui/FilePanel.h"
#include "ui/PanelTree.h"
#include "ui/RepairBar.h"
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

using namespace test::conv;

const std::filesystem::path kCurrent = "/d/cur.GME";

// Copies a text of the string table into a std::string, so that it compares by value with the text
// of a recorded message.
std::string textOf(int id) {
    return std::string(str::text(id));
}

// One frame of a .mcs file and the save's blocks: the save of blocks 2, 3 of the fixture card.
Image mcsOf(const Image& card, std::initializer_list<int> blocks) {
    // The save starts with one 128-byte directory frame, that of its first block. For blocks 2 and
    // 3 this is the frame at 128 * 2 = 256. The list must hold at least one block, because its
    // first element is read here.
    Image save = slice(card, 128 * std::size_t(*blocks.begin()), 128);
    for (int b : blocks) {
        // Whole blocks follow in the order of the list: block 2 is cut from offset 8192 * 2 =
        // 16384, and blocks 2 and 3 together give a save of 128 + 2 * 8192 = 16512 bytes.
        const Image block = slice(card, 8192 * std::size_t(b), 8192);
        save.insert(save.end(), block.begin(), block.end());
    }
    return save;
}

// Joins the menu under test to a file store, settings and a user that live in memory. The tests
// write files into the store, queue paths and answers, call the menu, then look at the store, the
// panel and the recorded messages. The order of the members matters: what the panel and the tools
// refer to is declared before them, so it is built earlier and destroyed later.
class ToolsMenuTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the paths are in the settings only
    // from here on. That is early enough, since the panel is asked to show a file only later, by
    // the tests.
    ToolsMenuTest() {
        settings.setString(settings::kDbPath, "/d/");
        settings.setString(settings::kDbName, "cur.GME");
        // Stands in for the file dialog. Each request is recorded in choices and takes the next
        // path from the front of chosen, so a test lists its paths in the order they will be asked
        // for. With no path left, the null QString plays a cancelled dialog.
        chooser.answerWith([this](const FileChoice& choice) {
            choices.push_back(choice);
            if (chosen.empty())
                return QString();
            const QString path = chosen.front();
            chosen.pop_front();
            return path;
        });
    }

    // The current file, listed by the panel with its check on the bar.
    void openCurrent(const Image& bytes) {
        // The bytes must be in the store before the panel reads the file, and the check comes last
        // because it works on the file the panel has listed.
        files.files[kCurrent] = bytes;
        panel.showDatabaseFile(CardMode::PlayStation);
        tools.checkListedFile();
    }
    // Needs at least one message already recorded, as back() on an empty list is undefined.
    const Message& lastMessage() const { return user.messages.back(); }

    // The tools read this through a lambda at the time of a call, so a test can switch to N64
    // after the fixture is built.
    CardMode mode = CardMode::PlayStation;
    MemorySettings settings;
    test::MemoryFileStore files;
    test::ScriptedUser user;
    FilePanel panel{settings, files, user};
    QMenuBar bar;
    FileChooser chooser;
    ToolsMenu tools{bar.addMenu("Tools"),   user, settings, files, panel, chooser,
                    [this] { return mode; }};
    // Declared after the tools, yet built before the constructor body installs the chooser's
    // lambda that uses them.
    std::deque<QString> chosen;
    std::vector<FileChoice> choices;
};

TEST_F(ToolsMenuTest, menuHoldsTheToolsInOrder) {
    // Separators are left out, so the test fixes the order of the items but not their grouping.
    QStringList texts;
    for (QAction* action : tools.menu()->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{"&Convert image...", "&Export save...", "&Import save...",
                                  "C&heck file", "&Repair file"}));
    // The menu must also be the last one on the bar, not just exist.
    EXPECT_EQ(bar.actions().back()->menu(), tools.menu());
}

TEST_F(ToolsMenuTest, convertImageWritesTheDatabaseFileABackupWould) {
    Image card = psCard();
    addPsSave(card, {2, 3}, 5);
    files.files["/d/in.mcr"] = card;
    // The first path answers the request for the input, the second the request for the output.
    chosen = {"/d/in.mcr", "/d/out.GME"};
    // Triggering the action also tests that the menu item is connected; the later conversions call
    // the method directly.
    tools.action(str::kToolsConvertItem)->trigger();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].purpose, FileChoice::Purpose::Existing);
    EXPECT_EQ(choices[1].purpose, FileChoice::Purpose::Save);
    // The whole file is compared, header included, so any byte that differs from the fixture's
    // database file fails here.
    EXPECT_EQ(files.files["/d/out.GME"], gmeFile(card));
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information);

    // Back to a raw image: the same bytes, and the notes' loss is told.
    chosen = {"/d/out.GME", "/d/back.mcd"};
    tools.convertImage();
    EXPECT_EQ(files.files["/d/back.mcd"], card);
    EXPECT_NE(lastMessage().text.find(str::format(str::kNotesNotCarried, "/d/out.GME")),
              std::string::npos);

    // What is not a card is refused before the output is asked for.
    files.files["/d/junk.bin"] = Image(1000, 0x11);
    chosen = {"/d/junk.bin", "/d/never.GME"};
    // Requests pile up over the whole test, so they are cleared here to let the next count stand
    // for this conversion alone.
    choices.clear();
    tools.convertImage();
    EXPECT_EQ(choices.size(), 1u);
    // Uses count() because operator[] would itself create the entry whose absence is being tested.
    EXPECT_EQ(files.files.count("/d/never.GME"), 0u);
    EXPECT_EQ(lastMessage().icon, MessageIcon::Warning);
}

TEST_F(ToolsMenuTest, aFileOfFourPaksConvertsThePakChosen) {
    // Only this pak holds a note, at page 5. The other three are blank, so converting the wrong
    // slot would give a different file.
    Image third = pak();
    addNote(third, 0, {5}, 3);
    Image four;
    // Slots count from 1, as the chooser's answers do: answer 3 below must pick the pak stored
    // third.
    for (int slot = 1; slot <= 4; ++slot) {
        const Image one = slot == 3 ? third : pak();
        four.insert(four.end(), one.begin(), one.end());
    }
    files.files["/d/four.mpk"] = four;
    std::vector<QString> asked;
    // The lambda captures this by reference, so changing it later changes what the chooser
    // returns. Zero stands for a cancelled choice.
    int answer = 0;
    tools.setPakChooser([&](const QString& file) {
        asked.push_back(file);
        return answer;
    });
    chosen = {"/d/four.mpk", "/d/cancelled.N64"};
    tools.convertImage(); // the choice cancelled: no output asked for
    EXPECT_EQ(asked, std::vector<QString>{"/d/four.mpk"});
    // The one request was for the input; the second path was left in the queue.
    EXPECT_EQ(choices.size(), 1u);

    answer = 3;
    chosen = {"/d/four.mpk", "/d/third.N64"};
    tools.convertImage();
    EXPECT_EQ(files.files["/d/third.N64"], n64File(third));
}

TEST_F(ToolsMenuTest, exportWritesTheSelectedSaveAndImportPlacesIt) {
    Image card = psCard();
    addPsSave(card, {2, 3}, 5);
    openCurrent(gmeFile(card));

    // Nothing selected: nothing asked for.
    tools.exportSave();
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(lastMessage().text, textOf(str::kSelectSaveFirst));

    // The second block of the save stands for the whole save.
    QTreeWidgetItem* root = panel.tree()->topLevelItem(0);
    panel.tree()->setCurrentItem(root->child(1));
    chosen = {"/d/save.mcs"};
    tools.action(str::kToolsExportItem)->trigger();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].purpose, FileChoice::Purpose::Save);
    EXPECT_EQ(files.files["/d/save.mcs"], mcsOf(card, {2, 3}));
    // A name is suggested for each form: the title, or for raw blocks the directory name.
    const QString title =
        fileNameOfTitle(QString::fromStdString(panel.tree()->listing().entries[0].text));
    EXPECT_EQ(choices[0].initialName, title + ".mcs");
    EXPECT_EQ(choices[0].filterNames, (QStringList{title + ".mcs", title + ".psx", "BESLES-05"}));
    EXPECT_EQ(choices[0].filterSuffixes, (QStringList{"mcs", "psx", ""}));

    // Into the file that holds it already: refused, the file untouched.
    const Image before = files.files[kCurrent];
    chosen = {"/d/save.mcs"};
    tools.importSave();
    EXPECT_EQ(lastMessage().text, textOf(str::kSameGameTwice));
    EXPECT_EQ(files.files[kCurrent], before);

    // Into an empty file: placed, and the panel lists it.
    openCurrent(gmeFile(psCard()));
    const QStringList empty = panel.tree()->childTexts();
    chosen = {"/d/save.mcs"};
    tools.importSave();
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information) << lastMessage().text;
    EXPECT_NE(files.files[kCurrent], gmeFile(psCard()));
    EXPECT_NE(panel.tree()->childTexts(), empty);
}

TEST_F(ToolsMenuTest, n64NotesAreExportedByTheSelectedRowAndImported) {
    mode = CardMode::N64;
    settings.setString(settings::kDbPath64, "/d/");
    settings.setString(settings::kDbName64, "cur.N64");
    Image p = pak();
    addNote(p, 3, {9, 10}, 1);
    addNote(p, 7, {5}, 2, 0x41); // listed second: note numbers follow the table entries
    files.files["/d/cur.N64"] = n64File(p);
    panel.showDatabaseFile(CardMode::N64);
    panel.tree()->setCurrentItem(panel.tree()->topLevelItem(0)->child(1));
    chosen = {"/d/one.note"};
    tools.exportSave();
    // The note is suggested under its own name, without the listing's number and pages.
    ASSERT_EQ(choices.size(), 1u);
    const std::string name = panel.tree()->listing().entries[1].noteName;
    EXPECT_EQ(choices[0].initialName, fileNameOfTitle(QString::fromStdString(name)) + ".note");
    EXPECT_FALSE(choices[0].initialName.contains("page(s)"));
    Image note(pakPage(p, 3) + 32 * 7, pakPage(p, 3) + 32 * 8);
    note[6] = 0xCA;
    note[7] = 0xFE;
    const Image page = slice(p, 256 * 5, 256);
    note.insert(note.end(), page.begin(), page.end());
    EXPECT_EQ(files.files["/d/one.note"], note);

    files.files["/d/cur.N64"] = n64File(pak());
    chosen = {"/d/one.note"};
    tools.importSave();
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information) << lastMessage().text;
    ASSERT_EQ(panel.tree()->childTexts().size(), 1);
    const Image placed = files.files["/d/cur.N64"];
    EXPECT_EQ(placed[kN64Image + 256 * 3 + 12], 0x41); // the extension byte stays
}

TEST(FileChooser, switchingTheFileTypeChangesOnlyTheSuffixOfANameTheUserTyped) {
    FileChoice choice;
    choice.filterNames = {"RACE.mcs", "RACE.psx", "BESLES-05"};
    choice.filterSuffixes = {"mcs", "psx", ""};
    const struct {
        int entry;
        QString typed;
        QString shown;
    } cases[] = {
        {1, "RACE.mcs", "RACE.psx"},   // a suggestion gives way to the entry's own
        {0, "BESLES-05", "RACE.mcs"},  // the raw name too
        {1, "", "RACE.psx"},           // an empty field takes the suggestion
        {1, "mine.mcs", "mine.psx"},   // the user's name keeps its base
        {1, "mine.MCS", "mine.psx"},   // whatever the suffix's case
        {0, "mine", "mine.mcs"},       // and gets the suffix it lacked
        {0, "mine.v2", "mine.v2.mcs"}, // a suffix no entry names is part of the name
        {2, "mine.mcs", "BESLES-05"},  // raw blocks are named by their directory name
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameForFilterEntry(choice, c.entry, c.typed), c.shown) << c.typed.toStdString();
}

TEST(FileChooser, aChoiceWithoutAFolderOpensWhereTheLastSuchChoiceWasMade) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("saves"));
    const QString saves = QString::fromStdString(dir.file("saves").string());
    MemorySettings settings;
    FileChooser chooser;
    chooser.rememberFoldersIn(settings);
    std::vector<QString> folders;
    QString answer;
    chooser.answerWith([&](const FileChoice& choice) {
        folders.push_back(choice.initialFolder);
        return answer;
    });
    const FileChoice tool{"Export", {}, FileChoice::Purpose::Save, {}, {}, {}};
    FileChoice database = tool;
    database.initialFolder = "/db/";

    answer = saves + "/race.mcs";
    EXPECT_EQ(chooser.choose(tool, nullptr), answer);
    EXPECT_FALSE(folders.back().isEmpty()); // the documents or home folder, never the working one
    EXPECT_NE(folders.back(), saves);
    EXPECT_EQ(chooser.choose(tool, nullptr), answer);
    EXPECT_EQ(folders.back(), saves);

    // A dialog with a folder of its own opens there and leaves the remembered one.
    answer = QString::fromStdString(dir.file("elsewhere.GME").string());
    EXPECT_EQ(chooser.choose(database, nullptr), answer);
    EXPECT_EQ(folders.back(), "/db/");
    answer.clear(); // cancelled: nothing to remember
    EXPECT_EQ(chooser.choose(tool, nullptr), QString());
    EXPECT_EQ(folders.back(), saves);
    EXPECT_EQ(chooser.choose(tool, nullptr), QString());
    EXPECT_EQ(folders.back(), saves);
}

TEST_F(ToolsMenuTest, droppedFilesAreOfferedForImportOrConversion) {
    Image card = psCard();
    addPsSave(card, {4}, 7);
    openCurrent(gmeFile(psCard()));
    files.files["/d/drop.mcs"] = mcsOf(card, {4});

    // The import is asked first; No leaves the file.
    tools.offerDroppedFile("/d/drop.mcs");
    // No answer was queued, and the scripted user then declines, which is the No of this step.
    EXPECT_EQ(lastMessage().text,
              str::format(str::kImportDroppedQuestion, {"/d/drop.mcs", kCurrent.string()}));
    EXPECT_EQ(files.files[kCurrent], gmeFile(psCard()));
    // Answers are queued before the call, because the question is asked and answered inside it.
    user.answerNext(Answer::Yes);
    tools.offerDroppedFile("/d/drop.mcs");
    EXPECT_NE(files.files[kCurrent], gmeFile(psCard()));

    // A raw card becomes a new database file, which is then the current file.
    files.files["/d/raw.mcr"] = card;
    user.answerNext(Answer::Yes);
    // The path has no suffix on purpose: the default suffix GME must be added, giving /d/made.GME.
    chosen = {"/d/made"};
    tools.offerDroppedFile("/d/raw.mcr");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].defaultSuffix, "GME");
    EXPECT_EQ(files.files["/d/made.GME"], gmeFile(card));
    EXPECT_EQ(settings.getString(settings::kDbName), "made.GME");
    EXPECT_EQ(panel.tree()->topLevelItem(0)->text(0), "/d/made.GME");

    // A pak does not go into a PlayStation file; what is no card at all is named.
    files.files["/d/pak.mpk"] = pak();
    tools.offerDroppedFile("/d/pak.mpk");
    EXPECT_EQ(lastMessage().icon, MessageIcon::Warning);
    files.files["/d/text.txt"] = Image(12, 'a');
    tools.offerDroppedFile("/d/text.txt");
    EXPECT_EQ(lastMessage().icon, MessageIcon::Warning);
    // Still the one request made for the raw card, so neither the refused files nor the import
    // before it opened a dialog.
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(ToolsMenuTest, repairBarShowsForAZeroHeaderFileAndGoesAfterRepair) {
    Image card = psCard();
    addPsSave(card, {2, 3}, 5);
    addPsSave(card, {6}, 8);
    openCurrent(gmeFile(card));
    // Kept as the reference: the list must change when the header is damaged and come back after
    // the repair.
    const QStringList saves = panel.tree()->childTexts();
    // The panel is never shown in the test, so isVisible() would be false in every case.
    // isVisibleTo() tells whether the bar would show if the panel did.
    EXPECT_FALSE(tools.repairBar()->isVisibleTo(&panel));

    Image damaged = gmeFile(card);
    // Only the first 64 bytes are cleared. What is left is enough for the repair to rebuild the
    // file byte for byte.
    std::fill(damaged.begin(), damaged.begin() + 64, Byte(0));
    openCurrent(damaged);
    EXPECT_TRUE(tools.repairBar()->isVisibleTo(&panel));
    EXPECT_NE(panel.tree()->childTexts(), saves);

    // The count is taken before the click, so that exactly one further message can be demanded:
    // the bar repairs without asking, while the menu item asks first.
    const std::size_t told = user.messages.size();
    tools.repairBar()->repairButton()->click();
    EXPECT_FALSE(tools.repairBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.tree()->childTexts(), saves);
    EXPECT_EQ(files.files[kCurrent], gmeFile(card));
    ASSERT_EQ(user.messages.size(), told + 1); // no question, the result only
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information) << lastMessage().text;
}

TEST_F(ToolsMenuTest, reservedHeaderBytesAreANoteWithoutTheRepairBar) {
    Image file = gmeFile(psCard());
    // Byte 12 is the first of the reserved bytes 12 to 15. A value there is told in the check's
    // message, but the check still passes and the bar stays hidden.
    file[12] = 0x08; // as another program's backup holds it
    openCurrent(file);
    EXPECT_FALSE(tools.repairBar()->isVisibleTo(&panel));
    tools.checkFile();
    EXPECT_EQ(lastMessage().icon, MessageIcon::Information);
    EXPECT_NE(lastMessage().text.find(str::format(str::kCheckPassed, kCurrent.string())),
              std::string::npos);
    EXPECT_NE(lastMessage().text.find("header bytes 12..15 (reserved)"), std::string::npos)
        << lastMessage().text;
    EXPECT_FALSE(tools.repairBar()->isVisibleTo(&panel));
}

TEST_F(ToolsMenuTest, repairFromTheMenuAsksAndCheckListsTheFindings) {
    Image file = gmeFile(psCard());
    // The last byte of directory frame 3, at 128 * 3 + 127 = 511 within the image. Flipping all
    // its bits makes it differ whatever it held, so the checksum must fail.
    file[kGmeImage + 128 * 3 + 127] ^= 0xFF; // a directory checksum
    openCurrent(file);
    tools.checkFile();
    EXPECT_NE(lastMessage().text.find("block 3"), std::string::npos) << lastMessage().text;

    tools.action(str::kToolsRepairItem)->trigger(); // answered No
    EXPECT_EQ(lastMessage().buttons, Buttons::YesNo);
    // The declined question must leave the damaged byte in place, which also keeps the file ready
    // for the second try.
    EXPECT_EQ(files.files[kCurrent], file);
    user.answerNext(Answer::Yes);
    tools.repairFile(true);
    // Equal to a fresh file, so the repair mended the checksum and touched nothing else.
    EXPECT_EQ(files.files[kCurrent], gmeFile(psCard()));
    EXPECT_FALSE(tools.repairBar()->isVisibleTo(&panel));
}

} // namespace
} // namespace ombrel::ui
