#pragma once
// The About box: the reader's firmware version and the program's version beside their labels,
// the program icon and an OK button, laid out from its dialog-unit template.
#include "platform/Bytes.h"
#include <QDialog>
#include <QString>

namespace ombrel::ui {

// The firmware version byte as "%d.%d%d": bits 7-6, 5-2 and 1-0 (0x44 reads 1.10).
QString firmwareVersionText(Byte firmware);

class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(Byte firmware, QWidget* parent = nullptr);
};

} // namespace ombrel::ui
