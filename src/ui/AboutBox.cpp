/*
 * Builds the whole dialog in its constructor from the firmware byte it is given; after that the
 * one action left is OK, which closes it. The child widgets belong to the dialog through Qt's
 * parent link and are deleted with it.
 */
#include "ui/AboutBox.h"
#include "reader/FirmwareText.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/DialogParts.h"
#include "ui/DialogUnits.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ombrel::ui {

QString firmwareVersionText(Byte firmware) {
    return QString::fromStdString(firmwareText(firmware));
}

AboutBox::AboutBox(Byte firmware, QWidget* parent) : QDialog(parent) {
    setObjectName("aboutBox");
    setWindowTitle(uiText(str::kAboutCaption));
    // Positions are worked out once from the font in force here; nothing lays the controls out
    // again if the font changes later.
    const DialogUnits du(font());
    setFixedSize(du.x(252), du.y(74));

    auto* icon = new QLabel(this);
    icon->setObjectName("aboutIcon");
    icon->setGeometry(du.rect(13, 19, 20, 20));
    // The pixmap takes its size from the label, so setGeometry has to come first.
    icon->setPixmap(programIcon().pixmap(icon->size()));

    auto* firmwareLabel = new QLabel(uiText(str::kAboutFirmwareLabel), this);
    firmwareLabel->setGeometry(du.rect(41, 13, 91, 11));
    auto* versionLabel = new QLabel(uiText(str::kAboutVersionLabel), this);
    versionLabel->setGeometry(du.rect(41, 28, 91, 11));

    auto* firmwareField = new QLineEdit(firmwareVersionText(firmware), this);
    firmwareField->setObjectName("firmwareVersion");
    // A read-only field still lets the user select and copy the text.
    firmwareField->setReadOnly(true);
    firmwareField->setGeometry(du.rect(142, 13, 37, 13));
    auto* versionField = new QLineEdit(uiText(str::kProgramVersion), this);
    versionField->setObjectName("programVersion");
    versionField->setReadOnly(true);
    versionField->setGeometry(du.rect(142, 28, 37, 13));

    auto* ok = new QPushButton(uiText(str::kOkButtonText), this);
    ok->setObjectName("aboutOk");
    ok->setDefault(true);
    ok->setGeometry(du.rect(208, 7, 37, 19));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace ombrel::ui
