// The tree both panels show their listing in, given a database file's listing.
#include "ui/PanelTree.h"
#include "ops/DatabaseFileChoice.h"
#include "ops/FileListing.h"
#include "ops/FileNoteEdit.h"
#include "platform/QtFileStore.h"
#include "pscard/PsCardFixture.h"
#include "support/ScriptedUser.h"
#include "support/TempDir.h"
#include <QMimeData>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

class PanelTreeTest : public ::testing::Test {
protected:
    // A save over blocks 4 -> 7 -> 9 with notes in slots 3, 6 and 8, its icon animated.
    ops::Listing raceFile() {
        test::PsCard card;
        card.addSave({4, 7, 9}, test::sjis("RACE"), 0x13);
        // A note's slot is its block number less one: blocks 4, 7 and 9 have their notes at 3, 6
        // and 8.
        std::vector<std::string> notes(15);
        notes[3] = "four";
        notes[6] = "seven";
        notes[8] = "nine";
        test::writeFile(dir.file("race.GME"), card.gmeFile(notes));
        MemorySettings settings;
        // The choice goes into the settings and the listing is read back through them, so the file
        // has to be written and selected first.
        ops::SelectDatabaseFile(settings, CardMode::PlayStation, dir.file("race.GME"));
        QtFileStore store;
        return ops::ListDatabaseFile(settings, store, CardMode::PlayStation, user);
    }
    // Drops a save dragged from `from` onto the tree's item at row `row` of the root.
    void dropFrom(PanelTree& tree, const QByteArray& from, int row) {
        QMimeData mime;
        mime.setData(PanelTree::kSaveMimeType, from);
        // The item's place is known only once the tree has been laid out, so a test that drops has
        // to size and show the tree first.
        const QPoint at = tree.visualItemRect(tree.rootItem()->child(row)).center();
        tree.takeDrop(&mime, at);
    }

    test::TempDir dir;
    test::ScriptedUser user;
};

TEST_F(PanelTreeTest, showsTheListingAsItsTextFormWithNoteLinesUnderTheirEntries) {
    const ops::Listing listing = raceFile();
    PanelTree tree(PanelSide::File);
    tree.showListing(listing);
    // Compared with the listing's own text form first, then spelled out, so a mistake common to
    // both forms is caught as well.
    EXPECT_EQ(tree.shownText().toStdString(), ops::listingText(listing));
    // The save's blocks follow one another in chain order, each with its note below it. Of the 15
    // entries three belong to the save, which leaves 12 "Null" lines.
    EXPECT_EQ(tree.shownText(), QString::fromStdString(dir.file("race.GME").string()) +
                                    "\n"
                                    "  RACE\n"
                                    "    four\n"
                                    "  Middle page of game  1\n"
                                    "    seven\n"
                                    "  Last page of game  1\n"
                                    "    nine\n" +
                                    QString("  Null\n").repeated(12));
    EXPECT_TRUE(tree.rootItem()->isExpanded());
    EXPECT_FALSE(tree.rootItem()->child(0)->isExpanded()); // its note line shows when opened
    // One handle for each of the 15 entries; note lines have none.
    EXPECT_EQ(tree.itemHandles().size(), 15u);

    // The middle page's note line: slot 6, no position of its own.
    QTreeWidgetItem* middleNote = tree.rootItem()->child(1)->child(0);
    EXPECT_TRUE(tree.isNoteLine(middleNote));
    EXPECT_FALSE(tree.isNoteLine(tree.rootItem()->child(1)));
    // A note line leads to the entry it hangs under, here the middle page in row 1.
    EXPECT_EQ(tree.entryOf(middleNote), &tree.listing().entries[1]);
    EXPECT_EQ(ops::noteSlotOfEntry(tree.listing(), 1), 6u);
    EXPECT_EQ(ops::noteSlotOfEntry(tree.listing(), 3), std::nullopt); // "Null": no note

    tree.setCurrentItem(middleNote);
    // The argument is what comes back when the selected item has no position, as with a note line.
    EXPECT_EQ(tree.selectedPosition(255), 255);
    tree.setCurrentItem(tree.rootItem()->child(2));
    // Positions count from 1 below the root, so row 2 is position 3. The root itself is 0 and does
    // not count as a real selection.
    EXPECT_EQ(tree.selectedPosition(255), 3);
    tree.setCurrentItem(tree.rootItem());
    EXPECT_EQ(tree.selectedPosition(255), 0);
    EXPECT_FALSE(tree.hasRealSelection());
}

TEST_F(PanelTreeTest, theSavesBlocksShowItsIconAndStepThroughItsImages) {
    PanelTree tree(PanelSide::File);
    tree.showListing(raceFile());
    const auto shown = [&](int row) {
        return tree.rootItem()->child(row)->icon(0).pixmap(16, 16).toImage();
    };
    // Row 3 is the first "Null" entry; its picture is the one to compare the save's icon with.
    const QImage nullPicture = shown(3);
    EXPECT_NE(shown(0), nullPicture);
    // The first and last blocks of the save show the same icon.
    EXPECT_EQ(shown(0), shown(2));
    tree.animateIcons(); // shows image 0, then moves on
    tree.animateIcons(); // shows image 1: the fixture's three images are alike
    // The counter has gone from 0 to 1 to 2 and names the image that the next step will show.
    EXPECT_EQ(tree.icons().frame(), 2u);
    // Stepping leaves the "Null" entries' picture alone.
    EXPECT_EQ(shown(3), nullPicture);
}

TEST_F(PanelTreeTest, aSaveIsTakenOnlyFromTheOtherPanel) {
    PanelTree tree(PanelSide::Card);
    // Sized and shown so that the rows have real positions for the drops below.
    tree.resize(300, 400);
    tree.show();
    tree.showListing(raceFile());
    std::vector<QTreeWidgetItem*> drops;
    QObject::connect(&tree, &PanelTree::saveDropped,
                     [&](QTreeWidgetItem* target) { drops.push_back(target); });
    // This tree is the card's, so a save dragged from "card" comes from itself and is not taken.
    dropFrom(tree, "card", 1);
    EXPECT_TRUE(drops.empty());
    dropFrom(tree, "file", 1);
    // The target is the item under the drop point, passed on as it is.
    EXPECT_EQ(drops, std::vector<QTreeWidgetItem*>{tree.rootItem()->child(1)});
    // The mark on the target is gone once the drop is done.
    EXPECT_EQ(tree.dropHighlighted(), nullptr);
}

} // namespace
} // namespace ombrel::ui
