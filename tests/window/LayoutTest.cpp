/*
 * Checks fixed numbers of the user interface: window geometry for a screen size, dialog units
 * turned into pixels, the firmware version text and the help context of a request. These are plain
 * calculations compared with expected values, so a changed rounding or threshold shows up at once.
 * Only the about box test builds a widget.
 */
#include "ui/AboutBox.h"
#include "ui/DialogUnits.h"
#include "ui/HelpContexts.h"
#include "ui/WindowLayout.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace ombrel::ui {
namespace {

struct ScreenCase {
    QSize screen;
    bool compact;
    QRect window;
};

// The margin is half of what the window leaves free: (1024 - 900) / 2 = 62 and (768 - 680) / 2 =
// 44. The large layout needs a width above 1000 and a height above 700 together, so 1000x768 and
// 1280x700 are both compact.
TEST(WindowLayout, centresTheWindowWithEqualMarginsOnEveryScreen) {
    const ScreenCase cases[] = {
        {{1024, 768}, false, {62, 44, 900, 680}},  {{800, 600}, true, {78, 58, 644, 484}},
        {{640, 480}, true, {0, 0, 640, 480}},     // negative margins clamp to the corner
        {{1001, 701}, false, {50, 11, 901, 679}}, // the smallest large screen
        {{1000, 768}, true, {178, 142, 644, 484}}, {{1280, 700}, true, {318, 108, 644, 484}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        const WindowLayout layout = computeWindowLayout(c.screen);
        EXPECT_EQ(layout.compact, c.compact);
        EXPECT_EQ(layout.window, c.window);
    }
}

// The file panel is as high as the top row in both layouts, while the card panel is 4 pixels lower
// in the large one (455 of 459) and 2 in the compact one (305 of 307).
TEST(WindowLayout, paneSizesOfBothLayouts) {
    const WindowLayout large = computeWindowLayout({1024, 768});
    EXPECT_EQ(large.topRowHeight, 459);
    EXPECT_EQ(large.commandBarHeight, 136);
    EXPECT_EQ(large.outerWidth, 902);
    EXPECT_EQ(large.cardPanel, QSize(343, 455));
    EXPECT_EQ(large.filePanel, QSize(542, 459));
    const WindowLayout compact = computeWindowLayout({800, 600});
    EXPECT_EQ(compact.topRowHeight, 307);
    EXPECT_EQ(compact.commandBarHeight, 92);
    EXPECT_EQ(compact.outerWidth, 640);
    EXPECT_EQ(compact.cardPanel, QSize(243, 305));
    EXPECT_EQ(compact.filePanel, QSize(385, 307));
}

TEST(DialogUnits, quarterCharacterWidthsAndEighthCharacterHeights) {
    // The character is 6 wide and 13 high, so 142 units across are 142 * 6 / 4 = 213 and 74 down
    // are 74 * 13 / 8 = 120.25, shown as 120. The width 37 gives 55.5 and must become 55:
    // fractions are dropped, not rounded.
    const DialogUnits du(6, 13);
    EXPECT_EQ(du.rect(142, 13, 37, 13), QRect(213, 21, 55, 21));
    EXPECT_EQ(du.x(252), 378);
    EXPECT_EQ(du.y(74), 120);
}

TEST(AboutBox, firmwareVersionReadsMajorMinorAndSubMinor) {
    // The top two bits are the major number, the next four the minor and the last two the
    // sub-minor, with no dot between the last two numbers. 0x44 is 01 0001 00, hence 1.10; 0xFF is
    // 3, 15 and 3, hence 3.153.
    EXPECT_EQ(firmwareVersionText(0x44), "1.10");
    EXPECT_EQ(firmwareVersionText(0x80), "2.00");
    EXPECT_EQ(firmwareVersionText(0x00), "0.00");
    EXPECT_EQ(firmwareVersionText(0xFF), "3.153");
}

TEST(AboutBox, showsTheProgramIcon) {
    const AboutBox about(0x44);
    // The label is found by its object name. findChild gives null if there is no such label, so
    // that is checked before the pixmap is.
    const auto* icon = about.findChild<QLabel*>("aboutIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
}

TEST(HelpContexts, requestsMapToTheirContexts) {
    // The first two ids lead to different contexts in the two card modes. Different ids can also
    // share one, as 32774 and 139 do with 98, and 89 and 22 come back unchanged.
    const struct {
        int id;
        CardMode mode;
        int context;
    } cases[] = {
        {32812, CardMode::PlayStation, 65}, {32812, CardMode::N64, 17},
        {32822, CardMode::PlayStation, 74}, {32822, CardMode::N64, 19},
        {32774, CardMode::PlayStation, 98}, {139, CardMode::PlayStation, 98},
        {128, CardMode::PlayStation, 35},   {59393, CardMode::N64, 35},
        {57669, CardMode::PlayStation, 56}, {32828, CardMode::PlayStation, 84},
        {89, CardMode::PlayStation, 89},    {22, CardMode::N64, 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpContextFor(c.id, c.mode), c.context) << c.id;
}

} // namespace
} // namespace ombrel::ui
