#include "ui/Artwork.h"
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <optional>

// The resource is compiled into a static library, so it is registered by hand before first use.
static void registerArtworkResource() {
    static const bool done = [] {
        Q_INIT_RESOURCE(artwork);
        return true;
    }();
    (void)done;
}

namespace ombrel::ui {
namespace {

// A picture is one SVG drawn over the whole size, or, for the command bar buttons, the button
// face with a pictogram in its middle (moved down and right on the pressed face).
struct PictureSource {
    int number;
    int width;
    int height;
    const char* file; // a whole picture, or the button's pictogram
    bool button;      // drawn on a button face
    bool pressed;     // the pressed button face
};

// Sizes of the command bar buttons.
constexpr int kButtonW = 95, kButtonH = 96;
constexpr int kCompactButtonW = 66, kCompactButtonH = 67;

constexpr PictureSource kPictures[] = {
    {pic::kBarBackground, 900, 136, "bar-background", false, false},
    {pic::kBarBackgroundCompact, 634, 92, "bar-background", false, false},
    {pic::kBannerPlayStation, 344, 43, "banner-playstation", false, false},
    {pic::kBannerN64, 344, 43, "banner-n64", false, false},
    {pic::kBannerPlayStationCompact, 245, 31, "banner-playstation", false, false},
    {pic::kBannerN64Compact, 245, 31, "banner-n64", false, false},
    {pic::kTreeCardRoot, 16, 16, "tree-card-root", false, false},
    {pic::kTreeBook, 16, 16, "tree-book", false, false},
    {pic::kTreeBlank, 16, 16, "tree-blank", false, false},
    {pic::kTreeDocument, 16, 16, "tree-document", false, false},
    {pic::kTreeNull, 16, 16, "tree-null", false, false},
    {pic::kTreeFolder, 16, 16, "tree-folder", false, false},
    {pic::kTreeFolderOpen, 16, 16, "tree-folder-open", false, false},
    {pic::kTreeUnreadable, 16, 16, "tree-unreadable", false, false},
    {pic::kLogo, 118, 36, "logo", false, false},
    {pic::kHelpPointer, 16, 16, "help-pointer", false, false},
};

// The command bar buttons: pictogram and the picture numbers of its four forms.
struct ButtonPictures {
    const char* glyph;
    int normal, pressed, compactNormal, compactPressed;
};
constexpr ButtonPictures kButtons[] = {
    {"glyph-backup", 155, 163, 333, 334},    {"glyph-restore", 156, 165, 347, 348},
    {"glyph-duplicate", 157, 167, 337, 338}, {"glyph-reformat", 158, 169, 343, 344},
    {"glyph-email", 159, 171, 339, 340},     {"glyph-delete", 160, 173, 335, 336},
    {"glyph-refresh", 161, 175, 345, 346},   {"glyph-exit", 162, 177, 341, 342},
};

std::optional<PictureSource> findPicture(int number) {
    for (const PictureSource& p : kPictures)
        if (p.number == number)
            return p;
    for (const ButtonPictures& b : kButtons) {
        const bool compact = number == b.compactNormal || number == b.compactPressed;
        if (compact || number == b.normal || number == b.pressed)
            return PictureSource{number,
                                 compact ? kCompactButtonW : kButtonW,
                                 compact ? kCompactButtonH : kButtonH,
                                 b.glyph,
                                 true,
                                 number == b.pressed || number == b.compactPressed};
    }
    return std::nullopt;
}

void renderSvg(QPainter& painter, const QString& name, const QRectF& bounds) {
    registerArtworkResource();
    QSvgRenderer renderer(QStringLiteral(":/art/%1.svg").arg(name));
    renderer.render(&painter, bounds);
}

// The button's design box, in which the face fills the whole and the pictogram sits centred.
constexpr qreal kGlyphSize = 60, kGlyphLeft = 16.5, kGlyphTop = 16.5, kPressedShift = 2;

QImage drawPicture(const PictureSource& p) {
    QImage image(p.width, p.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!p.button) {
        renderSvg(painter, QString::fromLatin1(p.file), QRectF(0, 0, p.width, p.height));
        return image;
    }
    painter.scale(qreal(p.width) / kButtonW, qreal(p.height) / kButtonH);
    renderSvg(painter,
              p.pressed ? QStringLiteral("button-face-pressed") : QStringLiteral("button-face"),
              QRectF(0, 0, kButtonW, kButtonH));
    const qreal shift = p.pressed ? kPressedShift : 0;
    renderSvg(painter, QString::fromLatin1(p.file),
              QRectF(kGlyphLeft + shift, kGlyphTop + shift, kGlyphSize, kGlyphSize));
    return image;
}

} // namespace

QPixmap picture(int number) {
    static QHash<int, QPixmap> cache;
    if (auto it = cache.constFind(number); it != cache.constEnd())
        return *it;
    const std::optional<PictureSource> source = findPicture(number);
    if (!source)
        return {};
    QPixmap pixmap = QPixmap::fromImage(drawPicture(*source));
    cache.insert(number, pixmap);
    return pixmap;
}

QSize pictureSize(int number) {
    const std::optional<PictureSource> source = findPicture(number);
    return source ? QSize(source->width, source->height) : QSize();
}

QImage programIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderSvg(painter, QStringLiteral("program-icon"), QRectF(0, 0, size, size));
    return image;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

} // namespace ombrel::ui
