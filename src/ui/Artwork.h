#pragma once
// The program's pictures, looked up by their bitmap numbers and drawn from the SVG sources of the
// artwork resource (res/art) at each picture's own size.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <array>
#include <utility>

namespace ombrel::ui {

namespace pic {
// Command bar backgrounds.
inline constexpr int kBarBackground = 154;
inline constexpr int kBarBackgroundCompact = 349;
// Title banners of the card panel.
inline constexpr int kBannerPlayStation = 286;
inline constexpr int kBannerN64 = 287;
inline constexpr int kBannerPlayStationCompact = 354;
inline constexpr int kBannerN64Compact = 353;
// Tree images (16 x 16).
inline constexpr int kTreeCardRoot = 311;
inline constexpr int kTreeBook = 377;
inline constexpr int kTreeBlank = 325;
inline constexpr int kTreeDocument = 281;
inline constexpr int kTreeNull = 285;
inline constexpr int kTreeFolder = 279;
inline constexpr int kTreeFolderOpen = 280;
inline constexpr int kTreeUnreadable = 378;
// The logo of the operation dialogs.
inline constexpr int kLogo = 282;
// The help pick item of the Help menu (16 x 16).
inline constexpr int kHelpPointer = 355;
} // namespace pic

// Tree image pairs (normal, selected) in image-list order: pair i is images 2i and 2i + 1.
// 0 root "Memory Card" and N64 totals, 1 database file item, 2 PlayStation save title (the icon
// is drawn over it), 3 note line, 4 "Null" block, 5 middle and last page of a save, 6 N64 note,
// 7 a block that could not be read.
inline constexpr std::array<std::pair<int, int>, 8> kTreeImagePairs{{
    {pic::kTreeCardRoot, pic::kTreeCardRoot},
    {pic::kTreeBook, pic::kTreeBook},
    {pic::kTreeBlank, pic::kTreeBlank},
    {pic::kTreeDocument, pic::kTreeDocument},
    {pic::kTreeNull, pic::kTreeNull},
    {pic::kTreeBlank, pic::kTreeBlank},
    {pic::kTreeFolder, pic::kTreeFolderOpen},
    {pic::kTreeUnreadable, pic::kTreeUnreadable},
}};
inline constexpr int kUnreadableImagePair = 7;

// The picture of a bitmap number at its own size; a null pixmap for a number without picture.
QPixmap picture(int number);
// The picture's own size; an empty size for a number without picture.
QSize pictureSize(int number);

// The program icon, drawn at the usual icon sizes.
QIcon programIcon();
// The program icon as one square image of size x size pixels.
QImage programIconImage(int size);

} // namespace ombrel::ui
