/*
 * Bridges the string table and the pictures to Qt for the dialogs.
 */
#include "ui/DialogParts.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include <QLabel>

namespace ombrel::ui {

QString uiText(int id) {
    const std::string_view text = str::text(id);
    // The size is passed because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLabel* makeLogo(QWidget* parent) {
    auto* logo = new QLabel(parent);
    logo->setObjectName("logo");
    logo->setPixmap(picture(pic::kLogo));
    logo->setFixedSize(pictureSize(pic::kLogo));
    return logo;
}

} // namespace ombrel::ui
