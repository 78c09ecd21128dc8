#pragma once
// Pieces the program's small dialogs share: texts from the string table as QString, and the logo
// (bitmap 282 at its own size) that sits under the dialog's buttons.
#include <QString>

class QLabel;
class QWidget;

namespace ombrel::ui {

// The text of a string id.
QString uiText(int id);
// The logo as a label of the logo's own size.
QLabel* makeLogo(QWidget* parent);

} // namespace ombrel::ui
