// The card panel and the database file panel in the running window, on the virtual reader.
#include "ProgramFixture.h"
#include "app/gui/Program.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeNewFile.h"
#include "dbfile/N64FileCreate.h"
#include "n64pak/PakFixture.h"
#include "ops/FileListing.h"
#include "ops/Listing.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "res/StringTable.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include "ui/Artwork.h"
#include "ui/CardPanel.h"
#include "ui/FilePanel.h"
#include "ui/MainWindow.h"
#include "ui/NotesEditDialog.h"
#include "ui/PanelTree.h"
#include "ui/SaveTransfers.h"
#include "vreader/VirtualReader.h"
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

namespace ombrel::app {
namespace {

// The longest any single wait below may take. QTest::qWaitFor runs the event loop until its
// condition holds and returns at once when it does, so a passing test does not spend this time.
constexpr int kWaitMs = 10000;

// The demo card as `ombrel-cli list` prints it.
const QString kDemoCardText = "Memory Card\n"
                              "  GARDEN DIARY: DAY 12\n"
                              "  STAR RACE - LAP 3\n"
                              "  Middle page of game  2\n"
                              "  Last page of game  2\n"
                              "  PUZZLE BOX 2\n" +
                              QString("  Null\n").repeated(10);

// Puts a card image and database files before the running window, then reads both trees. One of
// the entry waits has to succeed before cardEntry or fileEntry is used on that tree, because these
// follow the root item without a check and it may still be null just after the start.
class PanelsTest : public ProgramFixture {
protected:
    // Runs the program on the virtual reader holding image (the demo card when empty), with the
    // given database files current.
    void startProgram(const std::string& image = {}, const std::string& gmeName = "start.GME",
                      const std::string& n64Name = "start.N64") {
        // runProgram writes an empty database file only where none has the name. A test that needs
        // content of its own therefore calls imageFile first and passes the same name here.
        runProgram(virtualReader(image), gmeName, n64Name);
    }
    // The returned path can go straight to startProgram as the card image. For a database file it
    // is dropped, since startProgram takes the bare name and looks in the same folder.
    std::string imageFile(const std::vector<Byte>& bytes, const std::string& name) {
        test::writeFile(m_dir.file(name), bytes);
        return m_dir.file(name).string();
    }
    ui::PanelTree& cardTree() { return *window().cardPanel()->tree(); }
    ui::PanelTree& fileTree() { return *window().filePanel()->tree(); }
    // A pulled or unformatted card leaves a root item without children, so a test of those cannot
    // use this wait and watches the text or the root item instead.
    bool waitForCardEntries() {
        return QTest::qWaitFor(
            [&] { return cardTree().rootItem() && cardTree().rootItem()->childCount() > 0; },
            kWaitMs);
    }
    // The whole line has to match, and it is looked at only between rounds of the event loop, so a
    // status replaced within one round would be missed.
    bool waitForStatus(int textId) {
        const QString wanted = QString::fromUtf8(str::text(textId));
        return QTest::qWaitFor([&] { return window().statusText() == wanted; }, kWaitMs);
    }
    bool waitForFileEntries() {
        return QTest::qWaitFor(
            [&] { return fileTree().rootItem() && fileTree().rootItem()->childCount() > 0; },
            kWaitMs);
    }
    // The index counts from 0 and the card's blocks from 1: on the demo card, whose entries stand
    // in block order up to there, cardEntry(2) is block 3.
    QTreeWidgetItem* cardEntry(int index) { return cardTree().rootItem()->child(index); }
    QTreeWidgetItem* fileEntry(int index) { return fileTree().rootItem()->child(index); }
    static QRgb shownColourAt(const QTreeWidgetItem& item, QPoint at) {
        return item.icon(0).pixmap(16, 16).toImage().pixel(at);
    }
};

TEST_F(PanelsTest, theDemoCardIsListedWithItsIconsAsTheCommandLineToolPrintsIt) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    EXPECT_EQ(cardTree().shownText(), kDemoCardText);
    // The literal above fixes the expected lines; this ties the tree to the formatter in ops as
    // well, so that the two cannot drift apart.
    EXPECT_EQ(cardTree().shownText(),
              QString::fromStdString(ops::listingText(cardTree().listing())));
    EXPECT_TRUE(cardTree().rootItem()->isExpanded());
    // Five entries of saves and ten "Null" ones make the fifteen blocks of a card; the root item
    // is not counted.
    EXPECT_EQ(cardTree().itemHandles().size(), 15u);
    // The saves' blocks show their icons, which differ from the blank title picture.
    const QImage blank = cardEntry(5)->icon(0).pixmap(16, 16).toImage(); // a "Null" entry
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(cardEntry(i)->icon(0).pixmap(16, 16).toImage(), blank) << i;
    EXPECT_TRUE(messages.empty());

    // The file panel shows the current file as the tool's file-list prints it.
    QtFileStore disk;
    // A user of its own for this call: what it is told does not land in messages, which records
    // the program's message boxes alone.
    test::ScriptedUser quiet;
    // Reads the file again through the settings the program was started with, so both sides look
    // at start.GME in the temporary folder.
    const ops::Listing fileListing =
        ops::ListDatabaseFile(m_settings, disk, CardMode::PlayStation, quiet);
    EXPECT_EQ(fileTree().shownText(), QString::fromStdString(ops::listingText(fileListing)));
}

TEST_F(PanelsTest, aPulledCardEmptiesTheListingAndComesBackWithoutAQuestion) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    m_program->virtualReader()->remove();
    ASSERT_TRUE(waitForStatus(str::kStatusCardNotInserted));
    // The status is told while the poll runs, the listing shown once it is over.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cardTree().shownText() == "Memory Card\n"; }, kWaitMs));

    EXPECT_TRUE(m_program->virtualReader()->insert(vreader::demoPlayStationCard()));
    // The listing was just seen without entries, so the ones found now come from the card put in.
    // Without the wait for the empty listing this could pass on the old entries.
    ASSERT_TRUE(waitForCardEntries());
    EXPECT_EQ(cardTree().shownText(), kDemoCardText);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PanelsTest, anUnformattedCardAsksToFormatIt) {
    // A card image of zero bytes only, of the full card size.
    startProgram(imageFile(std::vector<Byte>(ps::kCardSize, 0), "blank.mcr"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages.front().text, str::text(57615));
    EXPECT_EQ(messages.front().buttons, Buttons::OkCancel);
    // No answer is scripted, so the presenter gives the negative one for OK/Cancel; the listing
    // that follows has its root line and nothing below it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardTree().rootItem() != nullptr; }, kWaitMs));
    EXPECT_EQ(cardTree().shownText(), "Memory Card\n");
}

TEST_F(PanelsTest, animatedIconsStepThroughThreeImagesAndStillOnesStayStill) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    // STAR RACE's icon is animated (flag 0x13) and shown on its three blocks; GARDEN DIARY's is
    // still. The whole images are compared: every one of the three differs.
    const auto image = [](QTreeWidgetItem* item) { return item->icon(0).pixmap(16, 16).toImage(); };
    // Holds each different image once. The condition of the wait fills it as a side effect and
    // ends the wait when the third one has been seen.
    std::vector<QImage> raceImages;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Both entries are read in one call, with no event handled between them, so the step
            // of the animation cannot fall between the two images compared.
            const QImage now = image(cardEntry(1));
            if (std::find(raceImages.begin(), raceImages.end(), now) == raceImages.end())
                raceImages.push_back(now);
            EXPECT_EQ(image(cardEntry(2)), now); // the middle block shows the same image
            return raceImages.size() == 3;
        },
        kWaitMs));
    const QImage gardenFirst = image(cardEntry(0));
    // The frame counter has to move before the still icon is compared again; otherwise the two
    // images could be equal merely because no step had happened.
    const std::size_t seenFrames = cardTree().icons().frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardTree().icons().frame() != seenFrames; }, kWaitMs));
    EXPECT_EQ(image(cardEntry(0)), gardenFirst);
}

TEST_F(PanelsTest, eachSavesGameIsDrawnBesideItsTitleWithoutPushingTheTitlesOut) {
    // A short title and a long one, each with its game in its name.
    test::PsCard card;
    // Writes a file name into the block's directory frame after addSave has filled it. Bytes 0 and
    // 8 are handed back as they stand, so the call renews the check byte without giving the block
    // another state or link. The text is copied without a length check and has to fit the name
    // field.
    const auto name = [&](int block, const std::string& text) {
        Byte* d = card.frame(std::size_t(block));
        std::copy(text.begin(), text.end(), d + ps::kDirFileNameOffset);
        card.setDirectory(block, d[0], d[8]); // its check byte again
    };
    card.addSave({1}, test::sjis("RACE"));
    name(1, "BASLUS-00594RACE");
    card.addSave({2}, test::sjis("A LONG TITLE OF SAVES"));
    name(2, "BESLES-01234LONG");
    startProgram(imageFile(card.bytes, "games.mcr"));
    ASSERT_TRUE(waitForCardEntries());
    ui::PanelTree& tree = cardTree();
    // The tooltip takes the ten characters that follow the first two of the file name:
    // "BASLUS-00594RACE" gives "SLUS-00594", with the region added after it.
    EXPECT_EQ(cardEntry(0)->toolTip(0), "SLUS-00594, North America");
    EXPECT_EQ(cardEntry(1)->toolTip(0), "SLES-01234, Europe");
    // The game is painted beside the title and is no part of the item's text, so comparisons of
    // the listed text do not see it.
    EXPECT_EQ(cardEntry(0)->text(0), "RACE");

    // The tree is as wide as its panel shows it: the titles are whole, nothing lies to the side.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.isVisible(); }, kWaitMs));
    // A maximum of 0 means that the scroll bar has nowhere to go: no column reaches past the
    // viewport.
    EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tree.columnWidth(0), tree.viewport()->width());
    // RACE's game is drawn at the right edge of its line; beside the long title no form of its
    // game fits, and none is drawn over it.
    const QImage shown = tree.viewport()->grab().toImage();
    // Looks for any pixel unlike the background in the last columns of the line. With line.right()
    // at 199 the columns 179 to 198 are searched, over the full height. The background is sampled
    // in the top row of column 198, within the line itself, so a selected or tinted line would be
    // compared with its own colour.
    const auto inkNearRightEdge = [&](QTreeWidgetItem* item) {
        const QRect line = tree.visualItemRect(item);
        const QRgb background = shown.pixel(line.right() - 1, line.top());
        for (int x = line.right() - 20; x < line.right(); ++x)
            for (int y = line.top(); y <= line.bottom(); ++y)
                if (shown.pixel(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkNearRightEdge(cardEntry(0)));
    EXPECT_FALSE(inkNearRightEdge(cardEntry(1)));
}

TEST_F(PanelsTest, anUnreadableBlockIsListedButOffersNoTransfer) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    // The faults are set only after a complete first listing, so the incomplete status waited for
    // below belongs to the reading that Refresh starts.
    vreader::Faults faults;
    // Directory frame n describes block n, so a bad frame 3 spoils block 3, which is entry 2 of
    // the listing.
    faults.badChecksumFrames = {3}; // the middle block of STAR RACE
    m_program->virtualReader()->setFaults(faults);
    window().cardPanel()->Refresh();
    ASSERT_TRUE(waitForStatus(str::kStatusCardReadIncompletely));
    // The polls that follow keep saying it.
    vreader::VirtualReader& device = *m_program->virtualReader();
    // Two further queries let a whole poll pass after the reading; a poll that overwrote the
    // status line would show in the comparison.
    const int queries = device.counters().statusQueries;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return device.counters().statusQueries >= queries + 2; }, kWaitMs));
    EXPECT_EQ(window().statusText(),
              QString::fromUtf8(str::text(str::kStatusCardReadIncompletely)));
    // Fetched after the new reading, since an item taken from the first listing might no longer
    // belong to the tree.
    QTreeWidgetItem* unreadable = cardEntry(2);
    EXPECT_EQ(unreadable->text(0), "Unreadable block 3");
    EXPECT_EQ(unreadable->icon(0).pixmap(16, 16).toImage(),
              ui::picture(ui::pic::kTreeUnreadable).toImage());

    ui::CardPanel& card = *window().cardPanel();
    // With the mark set, a free block would be offered Paste. That nothing is offered here is
    // therefore due to the unreadable block and not to an empty clipboard.
    card.setPasteMark(true);
    EXPECT_EQ(card.menuOfferFor(unreadable, true), (ui::EditOffer{false, false, false, false}));
    // The Del key deletes only what the Delete rule allows: it asks its question for a save.
    cardTree().setFocus();
    cardTree().setCurrentItem(unreadable);
    QTest::keyClick(&cardTree(), Qt::Key_Delete);
    // Gives a reaction that was only queued by the key the chance to run before the absence of a
    // message is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    // The same key on a readable save does ask, which shows that the silence before came from the
    // rule and not from a key that never reached the tree.
    cardTree().setCurrentItem(cardEntry(0));
    QTest::keyClick(&cardTree(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_EQ(messages.back().text, str::text(str::kDeleteOnCardQuestion));
}

TEST_F(PanelsTest, contextMenuGreyingOnBothPanels) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    ui::CardPanel& card = *window().cardPanel();
    // The second flag is Paste and the fourth the editing of a note; the first and third, Copy and
    // Delete, are given together for a save.
    const ui::EditOffer none{false, false, false, false};
    EXPECT_EQ(card.menuOfferFor(cardTree().rootItem(), true), none); // nothing copied yet
    EXPECT_EQ(card.menuOfferFor(cardEntry(0), true), (ui::EditOffer{true, false, true, false}));
    EXPECT_EQ(card.menuOfferFor(cardEntry(6), true), none); // "Null"
    // With false as the second argument even a save is offered nothing.
    EXPECT_EQ(card.menuOfferFor(cardEntry(0), false), none);
    card.setPasteMark(true);
    // Each panel keeps a mark of its own, so both have to be set.
    window().filePanel()->setPasteMark(true);
    EXPECT_EQ(card.menuOfferFor(cardTree().rootItem(), true),
              (ui::EditOffer{false, true, false, false}));
    EXPECT_EQ(card.menuOfferFor(cardEntry(6), true), (ui::EditOffer{false, true, false, false}));

    ui::FilePanel& file = *window().filePanel();
    EXPECT_EQ(file.menuOfferFor(fileTree().rootItem()), (ui::EditOffer{false, true, false, false}));
    EXPECT_EQ(file.menuOfferFor(fileEntry(0)), (ui::EditOffer{false, true, false, false})); // Null
}

// The card menu opens at the end of the reader's status query; the reader stays free while it is
// open, and the 250 ms poll goes on asking the reader.
TEST_F(PanelsTest, theStatusPollKeepsTickingWhileTheCardMenuIsOpen) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    // A menu that holds the test in its own event loop is closed in time, so that the test ends.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Twice kWaitMs is 20 seconds, as long as the two waits below can take together, so the guard
    // does not close the menu while they may still succeed. It is a local object and cannot fire
    // after the test.
    guard.start(2 * kWaitMs);
    // Stands in for the right click. The menu does not exist yet when this returns to the test,
    // hence the search by name in the wait below.
    emit cardTree().itemMenuRequested(cardEntry(0), cardTree().mapToGlobal(QPoint(8, 8)));
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            menu = window().cardPanel()->findChild<QMenu*>("cardMenu");
            return menu && menu->isVisible();
        },
        kWaitMs));
    // Three more queries are asked for because one may already have been on its way when the menu
    // opened; the others have to come from a poll that still ticks.
    const int before = m_program->virtualReader()->counters().statusQueries;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_program->virtualReader()->counters().statusQueries >= before + 3; },
        kWaitMs));
    // If the menu had closed meanwhile, the queries counted would prove nothing about an open one.
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(PanelsTest, aNewGmeFileListsFifteenNullEntries) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    // The root line is the full path of the file, here the one the fixture created because no
    // start.GME existed.
    EXPECT_EQ(fileTree().shownText(), QString::fromStdString(m_dir.file("start.GME").string()) +
                                          "\n" + QString("  Null\n").repeated(15));
    EXPECT_TRUE(fileTree().rootItem()->isExpanded());
}

TEST_F(PanelsTest, withNoFileChosenTheFileItemSaysHowToChooseOne) {
    startProgram();
    ASSERT_TRUE(waitForCardEntries());
    // The settings are changed under the running program: showDatabaseFile reads them again and
    // has the new text ready when it returns, so no wait follows.
    m_settings.setString(settings::kDbPath, "");
    m_settings.setString(settings::kDbName, "");
    window().filePanel()->showDatabaseFile(CardMode::PlayStation);
    EXPECT_EQ(fileTree().shownText(),
              QString::fromUtf8(str::text(str::kNoDatabaseFileChosen)) + "\n");
}

TEST_F(PanelsTest, aThreeBlockSaveListsItsNotesAndTheMiddleNoteIsEditedInSlotSix) {
    test::PsCard card;
    card.addSave({4, 7, 9}, test::sjis("RACE"));
    // One note for each block, at the block number less one: blocks 4, 7 and 9 have their notes at
    // 3, 6 and 8.
    std::vector<std::string> notes(15);
    notes[3] = "four";
    notes[6] = "seven";
    notes[8] = "nine";
    imageFile(card.gmeFile(notes), "race.GME");
    startProgram({}, "race.GME");
    ASSERT_TRUE(waitForCardEntries());
    ASSERT_TRUE(waitForFileEntries());
    // The rows follow the chain of the save and not the block numbers, so row 1 is block 7. An
    // edit that took the row for the slot would write the wrong note.
    EXPECT_EQ(fileTree().childTexts().mid(0, 3),
              QStringList({"RACE", "Middle page of game  1", "Last page of game  1"}));
    const char* const shownNotes[] = {"four", "seven", "nine"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(fileEntry(row)->child(0)->text(0), shownNotes[row]) << row;
    ui::FilePanel& file = *window().filePanel();
    QTreeWidgetItem* middleNote = fileEntry(1)->child(0);
    EXPECT_EQ(file.menuOfferFor(middleNote), (ui::EditOffer{false, false, false, true}));

    std::vector<std::string> shownTexts;
    // Replaces the dialog, so that EditNote runs through without a user; it records the text
    // offered and answers with a fixed one.
    file.setNoteEditor([&](const std::string& text) {
        shownTexts.push_back(text);
        return std::optional<std::string>("AB\nC");
    });
    // EditNote works on the current item, so the note has to be chosen first.
    fileTree().setCurrentItem(middleNote);
    file.EditNote();
    EXPECT_EQ(shownTexts, std::vector<std::string>{"seven"});
    EXPECT_EQ(middleNote->text(0), "ABC");
    // Slot 6 starts at 64 + 6 * 256 = 1600. A line break is not stored as a character but as the
    // high bit of the one before it: "B" is 0x42 and becomes 0xC2. The three bytes and their zero
    // cover "seve", and the old "n" after them stays.
    const std::vector<Byte> bytes = test::readFile(m_dir.file("race.GME"));
    EXPECT_EQ(std::vector<Byte>(bytes.begin() + 1600, bytes.begin() + 1605),
              (std::vector<Byte>{0x41, 0xC2, 0x43, 0x00, 'n'})); // "seven" keeps its tail

    // Cancel changes nothing.
    file.setNoteEditor([](const std::string&) { return std::nullopt; });
    file.EditNote();
    EXPECT_EQ(test::readFile(m_dir.file("race.GME")), bytes);
}

TEST_F(PanelsTest, theHelpKeyInTheNotesEditingDialogOpensTheHelpOfNotes) {
    test::PsCard card;
    card.addSave({2}, test::sjis("RACE"));
    imageFile(card.gmeFile({"", "a note"}), "race.GME");
    startProgram({}, "race.GME");
    ASSERT_TRUE(waitForFileEntries());
    fileTree().setCurrentItem(fileEntry(0)->child(0));
    bool dialogSeen = false;
    // Queued before EditNote, which does not return while its modal dialog is open; the timer
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::NotesEditDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        QTest::keyClick(dialog->editor(), Qt::Key_F1);
        // Ends the dialog's loop; without it EditNote below would not return.
        dialog->reject();
    });
    window().filePanel()->EditNote();
    ASSERT_TRUE(dialogSeen);
    ASSERT_NE(window().helpWindow(), nullptr);
    EXPECT_EQ(window().helpWindow()->currentContext(), 22);
}

TEST_F(PanelsTest, fileIconsStepOnlyWithoutAnOperationOnAFullColourDisplay) {
    test::PsCard card;
    card.addSave({4, 7, 9}, test::sjis("RACE"), 0x13);
    imageFile(card.gmeFile(), "race.GME");
    startProgram({}, "race.GME");
    ASSERT_TRUE(waitForFileEntries());
    ui::FilePanel& file = *window().filePanel();
    // The animation has to be on to begin with, or the cases that expect no step would pass for
    // the wrong reason.
    EXPECT_TRUE(file.AnimationOn());
    // Each case: the state set, then whether one step of the timer moves the icons on.
    const struct {
        bool operation;
        bool lowColour;
        bool steps;
    } cases[] = {
        {false, false, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    // The last case repeats the first, to show that the icons move again once the operation and
    // the low colour display are over.
    for (const auto& c : cases) {
        c.operation ? window().operationStarts() : window().operationEnds();
        window().setLowColourDisplay(c.lowColour);
        // The step is called directly and no event is handled before the comparison, so the
        // panel's own timer cannot move the frame in between.
        const std::size_t before = fileTree().icons().frame();
        file.animateFileIcons();
        EXPECT_EQ(fileTree().icons().frame() != before, c.steps) << c.operation << c.lowColour;
    }
}

TEST_F(PanelsTest, anN64FileListsItsNotesAndTheTotals) {
    test::TestPak pak;
    pak.addNote(0, {5, 6, 7}, "RACER");
    pak.addNote(1, {8, 9}, "GOLF");
    std::vector<Byte> file = newN64FileImage();
    // The new file image brings everything around the pak; only the pak's bytes are laid over it,
    // from kImageOffset on.
    std::copy(pak.image().begin(), pak.image().end(),
              file.begin() + std::ptrdiff_t(db::n64file::kImageOffset));
    imageFile(file, "two.N64");
    // The reader holds an N64 pak here, and the file panel follows the kind of card: it lists
    // two.N64 although start.GME is current for the other mode.
    startProgram(imageFile(vreader::demoN64Pak(), "pak.mpk"), "start.GME", "two.N64");
    ASSERT_TRUE(waitForCardEntries());
    ASSERT_TRUE(waitForFileEntries());
    // The totals add the pages of both entries, 3 + 2 = 5, and leave 118 of a pak's 123 usable
    // pages. The blank line under each entry is its note, which is empty.
    EXPECT_EQ(fileTree().shownText(), QString::fromStdString(m_dir.file("two.N64").string()) +
                                          "\n"
                                          "  RACER Game 1, 3 page(s) used\n"
                                          "    \n"
                                          "  GOLF Game 2, 2 page(s) used\n"
                                          "    \n"
                                          " Total used pages=5, Empty pages=118\n");
    ui::FilePanel& panel = *window().filePanel();
    const ui::EditOffer none{false, false, false, false};
    EXPECT_EQ(panel.menuOfferFor(fileTree().totalsItem()), none);
    EXPECT_EQ(window().cardPanel()->menuOfferFor(cardTree().totalsItem(), true), none);
}

} // namespace
} // namespace ombrel::app
