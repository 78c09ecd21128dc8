// The pieces the two panels are built of: the edit rules and the context menus, the icon animation
// and the length limit of the "Notes Editing" dialog.
#include "ui/IconAnimator.h"
#include "ui/NotesEditDialog.h"
#include "ui/PanelImages.h"
#include "ui/PanelMenu.h"
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

// The edit rules for each kind of item, on a side that is ready with a save copied.
TEST(EditRulesTest, eachKindOfItemOffersItsCommands) {
    using enum EditTarget;
    const struct {
        EditTarget target;
        bool copy, paste, remove, edit;
    } cases[] = {
        {Save, true, true, true, false},       {Free, false, true, false, false},
        {Root, false, true, false, false},     {Totals, false, false, false, false},
        {NoteLine, false, false, false, true}, {Unreadable, false, false, false, false},
        {Nothing, false, false, false, false},
    };
    for (const auto& c : cases) {
        const EditOffer offer = editOffer(
            {.target = c.target, .readerFree = true, .sideReady = true, .pasteable = true});
        EXPECT_EQ(offer, (EditOffer{c.copy, c.paste, c.remove, c.edit, false})) << int(c.target);
    }
}

TEST(EditRulesTest, theReaderTheSideAndTheClipboardMustAllowIt) {
    const EditFacts ready{.target = EditTarget::Save,
                          .readerFree = true,
                          .sideReady = true,
                          .pasteable = true,
                          .undeleteAvailable = true,
                          .undeleteSideReady = true};
    EXPECT_EQ(editOffer(ready), (EditOffer{true, true, true, false, true}));
    EditFacts f = ready;
    f.readerFree = false; // another command has the reader
    EXPECT_EQ(editOffer(f), EditOffer{});
    f.target = EditTarget::NoteLine; // a note is edited without the reader
    EXPECT_TRUE(editOffer(f).edit);
    f = ready;
    f.sideReady = false; // no card ready, or no reader: Undelete is about its own side
    EXPECT_EQ(editOffer(f), (EditOffer{false, false, false, false, true}));
    f = ready;
    f.pasteable = false;
    EXPECT_EQ(editOffer(f), (EditOffer{true, false, true, false, true}));
    // Undelete does not need a selection, only its own side.
    f = ready;
    f.target = EditTarget::Nothing;
    EXPECT_TRUE(editOffer(f).undelete);
    f.undeleteSideReady = false;
    EXPECT_FALSE(editOffer(f).undelete);
}

TEST(PanelMenuTest, theMenusCarryTheirCommandsInOrder) {
    QMenu file;
    fillPanelMenu(file, EditOffer{false, true, false, true}, true);
    const QList<QAction*> actions = file.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), "&Copy");
    EXPECT_EQ(actions[0]->data().toInt(), 32818);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1]->data().toInt(), 32819);
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4]->text(), "&Edit");
    EXPECT_EQ(actions[4]->data().toInt(), 32821);

    QMenu card;
    fillPanelMenu(card, EditOffer{true, true, true, true}, false);
    ASSERT_EQ(card.actions().size(), 3);
    EXPECT_EQ(card.actions()[2]->text(), "&Delete");
    EXPECT_EQ(card.actions()[2]->data().toInt(), 32815);
}

// Three images of one colour each: palette indices 1, 2 and 3.
ps::DecodedIcon threeColourIcon() {
    ps::DecodedIcon icon{};
    // Image 0 gets index 1, image 1 gets 2 and image 2 gets 3. Index 0 is left out, so an image
    // that was never filled would stand out.
    for (std::size_t f = 0; f < icon.size(); ++f)
        icon[f].fill(Byte(f + 1));
    return icon;
}

QRgb shownColour(const QTreeWidgetItem& item) {
    // Any pixel would do, as each image has a single colour; the centre keeps clear of the edges.
    return item.icon(0).pixmap(16, 16).toImage().pixel(8, 8);
}

TEST(IconAnimatorTest, animatedIconsStepThroughThreeImagesStillOnesKeepTheirFirst) {
    QTreeWidget tree;
    // The tree owns its items. It is declared before the animator and so outlives it.
    auto* animated = new QTreeWidgetItem(&tree, QStringList{"animated"});
    auto* still = new QTreeWidgetItem(&tree, QStringList{"still"});
    ps::DecodedIcon stillIcon = threeColourIcon();
    // The icon is changed in place, which is why each item gets its own copy. Flag 0x11 gives a
    // still icon and 0x13 one with three images.
    ps::selectIconFrames(stillIcon, 0x11);
    ps::DecodedIcon animatedIcon = threeColourIcon();
    ps::selectIconFrames(animatedIcon, 0x13);

    IconAnimator animator;
    animator.add(animated, animatedIcon);
    animator.add(still, stillIcon);
    const QRgb red = qRgb(139, 0, 0), green = qRgb(0, 100, 0), magenta = qRgb(255, 0, 255);
    // The first sample is taken before any step, so each list ends up with five colours.
    std::vector<QRgb> animatedSeen{shownColour(*animated)}, stillSeen{shownColour(*still)};
    // Four ticks are needed to see the return to the first image after the third.
    for (int tick = 0; tick < 4; ++tick) {
        animator.step();
        animatedSeen.push_back(shownColour(*animated));
        stillSeen.push_back(shownColour(*still));
    }
    // Each tick shows image n, then n moves on: 0, 0, 1, 2, 0.
    EXPECT_EQ(animatedSeen, (std::vector<QRgb>{red, red, green, magenta, red}));
    // Steps pass over the still icon, though it was added to the same animator.
    EXPECT_EQ(stillSeen, std::vector<QRgb>(5, red));
}

TEST(PanelImagesTest, iconRowsRunFromTheBottomUp) {
    ps::IconImage image{};
    image.fill(0);
    // In a 16 by 16 image the first stored pixel lands at (0, 15), because Qt counts its rows from
    // the top.
    image[0] = 15; // first pixel of the first stored row: bottom left
    const QImage shown = saveIconImage(image);
    EXPECT_EQ(shown.pixel(0, 15), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    // Pair 7 exists and 8 does not. An index past the end gives a null image, not a failure.
    EXPECT_FALSE(treeImagePair(7).isNull());
    EXPECT_TRUE(treeImagePair(8).isNull());
}

TEST(NotesEditDialogTest, theNoteHoldsAtMost255CharactersALineBreakCountingTwo) {
    NotesEditDialog dialog(QStringLiteral("AB\nC"));
    EXPECT_EQ(dialog.windowTitle(), "Notes Editing");
    EXPECT_EQ(dialog.text(), "AB\nC");

    // Set by program and not typed, so the limit has to act on the content itself and not on key
    // presses.
    dialog.editor()->setPlainText(QString(300, 'x'));
    EXPECT_EQ(dialog.text(), QString(255, 'x'));
    dialog.editor()->setPlainText(QString(253, 'x') + "\nyy");
    // The result has 254 characters but counts as 255, so there is no room left for the first "y".
    EXPECT_EQ(dialog.text(), QString(253, 'x') + "\n"); // 253 + 2 for the line break
}

} // namespace
} // namespace ombrel::ui
