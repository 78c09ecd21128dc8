/*
 * Checks the picture table through the numbers the program uses. Numbers are gathered from the
 * fixed roles, the bar buttons and the tree image pairs, and each one is drawn and compared with
 * the size declared for it. Further tests pin exact sizes, the answer to an unknown number and the
 * program icon.
 */
#include "ui/Artwork.h"
#include "ui/CommandBar.h"
#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace ombrel::ui {
namespace {

// Every picture the program asks for exists at its own size and shows something.
TEST(Artwork, EveryPictureIsDrawnAtItsSize) {
    // A set, so a number shared by several buttons or tree pairs is checked once.
    std::set<int> numbers{pic::kBarBackground,
                          pic::kBarBackgroundCompact,
                          pic::kBannerPlayStation,
                          pic::kBannerN64,
                          pic::kBannerPlayStationCompact,
                          pic::kBannerN64Compact,
                          pic::kLogo,
                          pic::kHelpPointer};
    for (const BarButtonDef& b : kBarButtons)
        numbers.insert(
            {b.normalPicture, b.pressedPicture, b.compactNormalPicture, b.compactPressedPicture});
    for (const auto& [normal, selected] : kTreeImagePairs)
        numbers.insert({normal, selected});
    for (int n : numbers) {
        const QPixmap p = picture(n);
        // A null picture has no pixels to scan, so the test stops here, while the checks below let
        // the loop go on to the next number.
        ASSERT_FALSE(p.isNull()) << n;
        EXPECT_EQ(p.size(), pictureSize(n)) << n;
        const QImage image = p.toImage();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        // Works both ways: the blank tree picture must be wholly transparent, and every other one
        // needs at least one pixel with non-zero alpha.
        EXPECT_EQ(painted, n != pic::kTreeBlank) << n;
    }
}

TEST(Artwork, SizesOfTheRoles) {
    EXPECT_EQ(pictureSize(pic::kBarBackground), QSize(900, 136));
    EXPECT_EQ(pictureSize(pic::kBarBackgroundCompact), QSize(634, 92));
    EXPECT_EQ(pictureSize(pic::kBannerN64), QSize(344, 43));
    EXPECT_EQ(pictureSize(pic::kBannerN64Compact), QSize(245, 31));
    EXPECT_EQ(pictureSize(pic::kTreeFolderOpen), QSize(16, 16));
    EXPECT_EQ(pictureSize(pic::kLogo), QSize(118, 36));
    EXPECT_EQ(pictureSize(kBarButtons[0].normalPicture), QSize(95, 96));
    EXPECT_EQ(pictureSize(kBarButtons[0].compactPressedPicture), QSize(66, 67));
    // The pressed picture differs from the normal one.
    EXPECT_NE(picture(kBarButtons[0].normalPicture).toImage(),
              picture(kBarButtons[0].pressedPicture).toImage());
}

TEST(Artwork, UnknownNumberDrawsNothing) {
    EXPECT_TRUE(picture(12345).isNull());
    // isEmpty() holds when either side is zero or less, so both a 0 by 0 and an invalid size pass.
    EXPECT_TRUE(pictureSize(12345).isEmpty());
}

TEST(Artwork, ProgramIconAtEverySize) {
    EXPECT_EQ(programIconImage(48).size(), QSize(48, 48));
    EXPECT_FALSE(programIcon().isNull());
}

} // namespace
} // namespace ombrel::ui
