// ombrel-art: the program icon as PNG files for the desktop's icon theme, and a contact sheet of
// every picture of the program.
//   ombrel-art icons DIR     writes DIR/NxN/apps/ombrel.png for the icon theme's sizes
//   ombrel-art sheet FILE    writes a contact sheet of all pictures to FILE (PNG)
#include "ui/Artwork.h"
#include "ui/CommandBar.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace ombrel::ui;

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool writeIcons(const QString& dir) {
    for (int size : kIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        if (!QDir().mkpath(folder) || !programIconImage(size).save(folder + "/ombrel.png"))
            return false;
    }
    return true;
}

// Rows of the sheet: the command bar in both layouts, its buttons, the banners, the tree images,
// the logo and the icon, in the normal and the compact sizes.
bool writeSheet(const QString& file) {
    const std::vector<std::vector<int>> rows = {
        {155, 156, 157, 158, 159, 160, 161, 162},
        {163, 165, 167, 169, 171, 173, 175, 177},
        {333, 347, 337, 343, 339, 335, 345, 341},
        {334, 348, 338, 344, 340, 336, 346, 342},
        {pic::kBannerPlayStation, pic::kBannerN64},
        {pic::kBannerPlayStationCompact, pic::kBannerN64Compact},
        {pic::kTreeCardRoot, pic::kTreeBook, pic::kTreeBlank, pic::kTreeDocument, pic::kTreeNull,
         pic::kTreeFolder, pic::kTreeFolderOpen, pic::kTreeUnreadable},
        {pic::kLogo},
    };
    constexpr int kMargin = 12, kWidth = 940;
    int height = kMargin;
    for (const auto& row : rows) {
        int rowHeight = 0;
        for (int n : row)
            rowHeight = std::max(rowHeight, pictureSize(n).height());
        height += rowHeight + kMargin;
    }
    height += 136 + kMargin + 92 + kMargin + 256 + kMargin;
    QImage sheet(kWidth, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&sheet);
    int y = kMargin;
    // The command bar itself, in both layouts, captions at 96 dots per inch.
    for (bool compact : {false, true}) {
        CommandBar bar;
        bar.setCompactLayout(compact);
        bar.setDisplayDpi(96);
        bar.resize(bar.sizeHint());
        painter.drawPixmap(kMargin, y, bar.grab());
        y += bar.height() + kMargin;
    }
    for (const auto& row : rows) {
        int x = kMargin, rowHeight = 0;
        for (int n : row) {
            const QPixmap p = picture(n);
            painter.drawPixmap(x, y, p);
            x += p.width() + kMargin;
            rowHeight = std::max(rowHeight, p.height());
        }
        y += rowHeight + kMargin;
    }
    int x = kMargin;
    for (int size : kIconSizes) {
        painter.drawImage(x, y, programIconImage(size));
        x += size + kMargin;
    }
    return sheet.save(file);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "icons")
        return writeIcons(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 3 && QByteArray(argv[1]) == "sheet")
        return writeSheet(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    std::fprintf(stderr, "usage: ombrel-art icons DIR | ombrel-art sheet FILE\n");
    return 2;
}
