/*
 * Builds the numbered pak list and asks for one entry in a modal list dialog, turning the chosen
 * text back into its number.
 */
#include "ui/PakChoice.h"
#include "convert/ForeignLayouts.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include "ui/DialogParts.h"
#include <QInputDialog>

namespace ombrel::ui {

QStringList pakChoiceItems() {
    QStringList paks;
    for (int slot = 1; slot <= convert::kPakSlots; ++slot)
        paks << QString::fromStdString(str::format(str::kPakChoiceItem, std::to_string(slot)));
    return paks;
}

QString pakChoiceLabel(const std::filesystem::path& file, bool taken) {
    return QString::fromStdString(
        str::format(taken ? str::kPakChoiceTakenLabel : str::kPakChoiceLabel, file.string()));
}

int askWhichPak(QWidget* parent, const std::filesystem::path& file, bool taken) {
    const QStringList paks = pakChoiceItems();
    bool ok = false;
    const QString pak = QInputDialog::getItem(parent, uiText(str::kPakChoiceTitle),
                                              pakChoiceLabel(file, taken), paks, 0, false, &ok);
    // getItem() returns the text, so its place in the list gives the pak: the third item has index
    // 2 and yields 3. A cancel yields 0 whatever text came back.
    return ok ? int(paks.indexOf(pak)) + 1 : 0;
}

} // namespace ombrel::ui
