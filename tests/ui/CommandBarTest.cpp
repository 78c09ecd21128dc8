/*
 * Tests the command bar in two layers. The layout functions are checked as plain arithmetic on
 * widths, resolutions and caption lengths, without a widget. The bar itself is then driven by
 * synthetic mouse and key events, with a scripted reader behind it and its signals written to a
 * log, so that a test compares the order of what happened. Buttons get their places when the bar
 * paints, so a test has to grab the bar before it asks for a rectangle or clicks.
 */
#include "ui/CommandBar.h"
#include "res/StringTable.h"
#include "ui/BarButton.h"
#include "ui/BarLayout.h"
#include "ui/CommandBarReader.h"
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ombrel::ui {
namespace {

using Lefts = std::array<int, kBarButtonCount>;

// The spread rows fit a gap of (width - 8 * button width) / 9, truncated. At 1000 that is (1000 -
// 792) / 9 = 23, so the lefts start at 24 and step by 99 + 23 = 122.
TEST(BarLayout, SlotLeftsFixedUpToTheLimitThenSpread) {
    struct Case {
        int width;
        bool compact;
        Lefts lefts;
    };
    // Each limit is tested from both sides: 902 and 640 are the last fixed widths, 903 and 641 the
    // first spread ones. A bar too narrow for its buttons, such as 300, still gets the fixed
    // places.
    const Case cases[] = {
        {600, false, {10, 120, 230, 340, 450, 560, 670, 780}},
        {902, false, {10, 120, 230, 340, 450, 560, 670, 780}},
        {903, false, {13, 124, 235, 346, 457, 568, 679, 790}},
        {1000, false, {24, 146, 268, 390, 512, 634, 756, 878}},
        {640, true, {4, 83, 162, 241, 320, 399, 478, 557}},
        {300, true, {4, 83, 162, 241, 320, 399, 478, 557}},
        {641, true, {9, 88, 167, 246, 325, 404, 483, 562}},
        {700, true, {15, 100, 185, 270, 355, 440, 525, 610}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barSlotLefts(c.width, c.compact), c.lefts)
            << c.width << (c.compact ? " compact" : "");
}

TEST(BarLayout, ButtonRectanglesAndCaptionPlaces) {
    // The numbers are left, top, right and bottom, with the last column and row included, so 120
    // to 218 is 99 pixels wide and the compact 83 to 153 is 71.
    EXPECT_EQ(barButtonRect(120, false), (BarRect{120, 15, 218, 111}));
    EXPECT_EQ(barButtonRect(83, true), (BarRect{83, 10, 153, 78}));
    // Edges are inclusive.
    const BarRect r = barButtonRect(10, false);
    // A button at 10 owns columns 10 to 108 and rows 15 to 111, so both corners hit and the next
    // column or row misses.
    EXPECT_TRUE(r.contains(10, 15));
    EXPECT_TRUE(r.contains(108, 111));
    EXPECT_FALSE(r.contains(109, 50));
    EXPECT_FALSE(r.contains(50, 112));
    // Centred on an assumed 9 (compact 7) pixels per character, truncated, on the caption line.
    EXPECT_EQ(barCaptionRect(10, 6, 16, 136, false), (BarRect{32, 111, 85, 126}));
    // Nine characters take 81 pixels. The rectangle's right minus left is 98, and (98 - 81) / 2
    // truncates to 8, so the caption runs from 230 + 8 = 238 to 318.
    EXPECT_EQ(barCaptionRect(230, 9, 20, 136, false), (BarRect{238, 111, 318, 130}));
    EXPECT_EQ(barCaptionRect(4, 6, 11, 92, true), (BarRect{18, 80, 59, 90}));
    // A cell that would reach past the bar's bottom edge is lifted onto it.
    EXPECT_EQ(barCaptionRect(162, 9, 14, 92, true), (BarRect{165, 78, 227, 91}));
}

TEST(BarLayout, EveryCaptionLiesWithinTheBarBelowItsButton) {
    struct Bar {
        bool compact;
        int width, height;
    };
    // The window's bars, fixed and spread.
    const Bar bars[] = {{false, 900, 136}, {false, 1000, 136}, {false, 1900, 136},
                        {true, 634, 92},   {true, 640, 92},    {true, 700, 92}};
    for (const Bar& bar : bars) {
        // 0 stands for a resolution that was not read and must give a usable height as well.
        for (int dpi : {0, 96, 120}) {
            SCOPED_TRACE(std::to_string(bar.width) + (bar.compact ? " compact, " : ", ") +
                         std::to_string(dpi) + " dpi");
            const int height = barCaptionHeight(dpi, bar.compact);
            const Lefts lefts = barSlotLefts(bar.width, bar.compact);
            // Starting at -1 lets the first caption begin at column 0 but no further left; after
            // that each caption must start beyond the last column of the one before.
            int previousRight = -1;
            for (int slot = 0; slot < kBarButtonCount; ++slot) {
                const int length = int(str::text(kBarButtons[slot].captionId).size());
                const BarRect r =
                    barCaptionRect(lefts[slot], length, height, bar.height, bar.compact);
                // Lifting a cell onto the bar must move it, not shorten it.
                EXPECT_EQ(r.bottom - r.top + 1, height);
                // Equality is allowed: the caption's first row may share the button's last row, as
                // in the normal layout, where both are 111.
                EXPECT_GE(r.top, barButtonRect(lefts[slot], bar.compact).bottom);
                EXPECT_LT(r.bottom, bar.height) << slot;
                EXPECT_GT(r.left, previousRight) << slot;
                EXPECT_LT(r.right, bar.width) << slot;
                previousRight = r.right;
            }
        }
    }
}

// The normal heights fit dpi / 6, truncated: 96 gives 16 and 144 gives 24, while 5 gives 0 and so
// takes the fallback of 20, the same as at 120. The compact heights are two thirds of the normal
// ones, rounded up, as 20 gives 14.
TEST(BarLayout, CaptionHeightFromDisplayDpi) {
    struct Case {
        int dpi, normal, compact;
    };
    // 0 means not read; a resolution so low that the height truncates to 0 falls back likewise.
    const Case cases[] = {{96, 16, 11},  {120, 20, 14}, {0, 20, 14},
                          {144, 24, 16}, {72, 12, 8},   {5, 20, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(barCaptionHeight(c.dpi, false), c.normal) << c.dpi;
        EXPECT_EQ(barCaptionHeight(c.dpi, true), c.compact) << c.dpi;
    }
}

// A scripted reader that records what the bar asked of it.
class FakeReader : public CommandBarReader {
public:
    // Answers before returning, and leaves notFound as it was.
    void detectReader(std::function<void()> then) override {
        calls.push_back("detect");
        if (then)
            then();
    }
    // Records a search only while the reader is missing, so an empty call list proves that none
    // was made. The callback runs before this returns and receives whether the reader is now
    // available.
    void findReader(std::function<void(bool)> then) override {
        if (notFound) {
            calls.push_back("search");
            // A successful search clears the flag for good, so later calls no longer search; a
            // failed one leaves it set and the next call searches again.
            notFound = !searchFinds;
            if (notFound)
                calls.push_back("not found message");
        }
        then(!notFound);
    }
    bool n64Mode() const override { return n64; }
    void shutDown() override { calls.push_back("shut down"); }

    bool notFound = false;
    bool searchFinds = false;
    bool n64 = false;
    std::vector<std::string> calls;
};

// Wires a bar to the scripted reader and turns each signal into a log entry. The bar is never
// shown: grab() makes it paint, and events are sent straight to the widgets.
class CommandBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.setReader(&reader);
        QObject::connect(&bar, &CommandBar::commandRequested,
                         [this](int id) { log.push_back("command " + std::to_string(id)); });
        QObject::connect(&bar, &CommandBar::deleteN64Requested,
                         [this] { log.push_back("delete n64"); });
        QObject::connect(&bar, &CommandBar::deletePlayStationRequested,
                         [this] { log.push_back("delete ps"); });
        QObject::connect(&bar, &CommandBar::closeRequested, [this] { log.push_back("close"); });
        QObject::connect(&bar, &CommandBar::refreshCardPanel, [this] { log.push_back("card"); });
        QObject::connect(&bar, &CommandBar::reopenDatabaseFile, [this] { log.push_back("file"); });
        QObject::connect(&bar, &CommandBar::rebuildTitleButton, [this] { log.push_back("title"); });
        // 900 is below the spreading limit, so the buttons stand at their fixed lefts, 10, 120 and
        // so on.
        bar.resize(900, 136);
        bar.grab(); // paints once, which places the buttons
    }
    // Detaches the reader while both objects are still alive.
    void TearDown() override { bar.setReader(nullptr); }

    QPoint centre(int slot) const {
        const BarRect r = bar.buttonRect(slot);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Delivers a mouse event at a point of the bar as the window system would: to the button
    // under it or the bar, and while the button is held to the widget that took the press.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // A held button keeps getting the events wherever the pointer goes. Without this, a drag
        // onto another button would reach that one and the abandoned press could not be tested.
        QWidget* target = grabber;
        for (int slot = 0; !target && slot < kBarButtonCount; ++slot)
            if (bar.button(slot)->geometry().contains(at))
                target = bar.button(slot);
        if (!target)
            target = &bar;
        // The event carries the point in the target's own coordinates, which lie outside its area,
        // possibly negative, once the pointer has been dragged off.
        QMouseEvent event(type, target->mapFrom(&bar, at), bar.mapToGlobal(at), Qt::LeftButton,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        // A press starts the grab and a release ends it; the check below restores it for a move
        // with the button held.
        grabber = type == QEvent::MouseButtonPress ? target : nullptr;
        if (type == QEvent::MouseMove && held)
            grabber = target;
    }
    // Goes to the given widget directly, so the button needs no keyboard focus.
    void key(QWidget* target, QEvent::Type type, int code) {
        QKeyEvent event(type, code, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void move(QPoint at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    // Qt reports the buttons still down after the event, so a release of the only one carries
    // none.
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void click(int slot) {
        press(centre(slot));
        release(centre(slot));
    }

    // Declared before the bar and so destroyed after it, which keeps the bar's pointer valid
    // throughout the bar's life.
    FakeReader reader;
    CommandBar bar;
    // Not owned; null while no mouse button is held.
    QWidget* grabber = nullptr;
    // The signals the bar emitted, in order.
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(CommandBarTest, ButtonsStandWhereTheLayoutSays) {
    const Lefts lefts = barSlotLefts(900, false);
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        EXPECT_EQ(bar.buttonRect(slot), barButtonRect(lefts[slot], false));
    // A wider bar keeps its buttons until the window asks for a new layout.
    bar.resize(1000, 136);
    // Painting again is not enough to move the buttons: the new width counts only after
    // requestButtonLayout() and the paint that follows it.
    bar.grab();
    EXPECT_EQ(bar.buttonRect(0).left, 10);
    bar.requestButtonLayout();
    bar.grab();
    EXPECT_EQ(bar.buttonRect(0).left, 24);
    EXPECT_EQ(bar.buttonRect(7).left, 878);
}

// Slots are clicked from left to right, so the log gives their order. Refresh adds three entries,
// card, file and title, which is why eight clicks make ten.
TEST_F(CommandBarTest, PressAndReleaseInsideRunsTheButton) {
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        press(centre(slot));
        EXPECT_TRUE(bar.isPressed(slot));
        release(centre(slot));
        EXPECT_FALSE(bar.isPressed(slot));
    }
    // Delete in PlayStation mode, Refresh with the reader found, Exit.
    EXPECT_EQ(log, (Log{"command 32807", "command 32808", "command 32778", "command 32774",
                        "command 32817", "delete ps", "card", "file", "title", "close"}));
}

TEST_F(CommandBarTest, PressDraggedOffIsAbandoned) {
    // Released on another button: nothing runs, and the pressed button is normal again.
    press(centre(0));
    // The first button still holds the grab, so it is the one that sees the pointer leave and
    // drops its pressed look.
    move(centre(1));
    EXPECT_FALSE(bar.isPressed(0));
    release(centre(1));
    EXPECT_FALSE(bar.isPressed(1));
    // Dragged off and back on before release: the press was abandoned on the way.
    press(centre(2));
    // The right edge is inclusive, so one more is the first column outside the button.
    move(QPoint(bar.buttonRect(2).right + 1, centre(2).y()));
    EXPECT_FALSE(bar.isPressed(2));
    // Coming back must not arm the button again, or this release would run it.
    move(centre(2));
    release(centre(2));
    // Moved outside the bar (over another window).
    press(centre(3));
    move(QPoint(centre(3).x(), -20));
    EXPECT_FALSE(bar.isPressed(3));
    release(centre(3));
    // Released on the gap between buttons.
    press(centre(4));
    // No move comes first, so the release position alone must cancel the press. The gap is 110 -
    // 99 = 11 columns wide, so two past the edge is still short of the next button.
    release(QPoint(bar.buttonRect(4).right + 2, centre(4).y()));
    EXPECT_TRUE(log.empty());
}

TEST_F(CommandBarTest, ButtonsWorkFromTheKeyboardAndAreNamedByTheirCaptions) {
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        BarButton* button = bar.button(slot);
        EXPECT_EQ(button->accessibleName().toStdString(), str::text(kBarButtons[slot].captionId));
        // Tested as a bit, since wider policies such as Qt::StrongFocus include tabbing.
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    }
    // The key press alone shows the button as pressed; the log is compared after the release, and
    // one entry there means the pair ran the command once.
    key(bar.button(1), QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(bar.isPressed(1));
    key(bar.button(1), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(log, Log{"command 32808"});
}

TEST_F(CommandBarTest, WhileTheReaderIsBusyItsButtonsAreDisabledAndClicksOnThemDoNothing) {
    bar.setReaderBusy(true);
    // E-mail and the last slot, Exit, stay usable while the reader is busy; the other six are
    // disabled.
    const bool enabled[] = {false, false, false, false, true, false, false, true};
    for (int slot = 0; slot < kBarButtonCount; ++slot)
        EXPECT_EQ(bar.button(slot)->isEnabled(), enabled[slot]) << slot;
    click(0);
    click(kRefreshSlot);
    EXPECT_TRUE(log.empty());
    click(kEmailSlot);
    EXPECT_EQ(log, Log{"command 32817"});

    log.clear();
    // The same slot that was dead above must work again, and the clicks it ignored must not be
    // replayed.
    bar.setReaderBusy(false);
    click(0);
    EXPECT_EQ(log, Log{"command 32807"});
}

// The mode changes between two clicks on the same bar without telling it, so the bar has to ask
// the reader at the time of the click.
TEST_F(CommandBarTest, DeleteFollowsTheCardMode) {
    click(kDeleteSlot);
    reader.n64 = true;
    click(kDeleteSlot);
    EXPECT_EQ(log, (Log{"delete ps", "delete n64"}));
}

// A lookup that hits a button leaves the bar waiting for the mouse release that belongs to it.
// Until that release arrives presses are ignored, and the release itself runs nothing.
TEST_F(CommandBarTest, HelpLookupNamesTheButtonAndSwallowsTheNextRelease) {
    const int contexts[] = {89, 62, 122, 98, 15, 55, 67, 93};
    for (int slot = 0; slot < kBarButtonCount; ++slot) {
        EXPECT_EQ(bar.helpContextAt(&bar, centre(slot)), contexts[slot]);
        release(centre(slot)); // only ends the lookup
    }
    // The first button starts at column 10, row 15, so this point is on bare bar. The point after
    // it would hit a button, but is given for a widget that is not the bar.
    EXPECT_EQ(bar.helpContextAt(&bar, QPoint(2, 2)), kNoHelpContext);
    QWidget other;
    EXPECT_EQ(bar.helpContextAt(&other, centre(2)), kNoHelpContext);

    EXPECT_EQ(bar.helpContextAt(&bar, centre(2)), 122);
    press(centre(0)); // ignored while the lookup hit is pending
    EXPECT_FALSE(bar.isPressed(0));
    release(centre(0));
    EXPECT_TRUE(log.empty());
    // The swallowed release ended the lookup, so a full click works again.
    click(0);
    EXPECT_EQ(log, Log{"command 32807"});
}

// Refresh signals depend on the reader's answer: they follow at once when it is present, are
// dropped when a search fails and follow when a search succeeds.
TEST_F(CommandBarTest, RefreshSearchesOnlyForAMissingReader) {
    const Log refreshes{"card", "file", "title"};

    click(kRefreshSlot); // reader found: no search, the three refreshes in order
    EXPECT_TRUE(reader.calls.empty());
    EXPECT_EQ(log, refreshes);

    log.clear();
    // searchFinds is still false, so this search fails and the flag stays set for the last part of
    // the test.
    reader.notFound = true;
    bar.refreshButton(); // still missing: the message, no refresh
    EXPECT_EQ(reader.calls, (std::vector<std::string>{"search", "not found message"}));
    EXPECT_TRUE(log.empty());

    reader.calls.clear();
    log.clear();
    reader.searchFinds = true;
    bar.refreshButton(); // found again: refreshes
    EXPECT_EQ(reader.calls, std::vector<std::string>{"search"});
    EXPECT_EQ(log, refreshes);
}

// The reader lives outside the inner block, so the call made by the bar's destructor can still be
// recorded and read.
TEST(CommandBarLifetime, DetectsAtStartAndSwitchesTheReaderOffAtTheEnd) {
    FakeReader reader;
    {
        CommandBar bar;
        bar.setReader(&reader);
        bar.detectReader();
    }
    EXPECT_EQ(reader.calls, (std::vector<std::string>{"detect", "shut down"}));
}

// 634 is within the fixed compact range, so the eighth button stands at 557, and 96 dpi gives a
// caption height of 11.
TEST(CommandBarLayoutSwitch, CompactLayoutUsesTheSmallButtons) {
    CommandBar bar;
    bar.setCompactLayout(true);
    bar.setDisplayDpi(96);
    bar.resize(634, 92);
    bar.grab();
    EXPECT_EQ(bar.buttonRect(7), barButtonRect(557, true));
    EXPECT_EQ(bar.captionHeight(), 11);
}

// The font's line must not be taller than the caption cell, or text would be cut off, nor more
// than 3 pixels shorter, or it would be needlessly small. A 16 pixel cell accepts lines of 13 to
// 16.
TEST(CommandBarCaptions, TheFontsLineFitsTheCaptionHeight) {
    for (bool compact : {false, true}) {
        for (int dpi : {0, 96, 120}) {
            CommandBar bar;
            bar.setCompactLayout(compact);
            bar.setDisplayDpi(dpi);
            const QFontMetrics metrics(bar.captionFont());
            EXPECT_LE(metrics.height(), bar.captionHeight()) << compact << " " << dpi;
            EXPECT_GE(metrics.height(), bar.captionHeight() - 3) << compact << " " << dpi;
        }
    }
}

} // namespace
} // namespace ombrel::ui
