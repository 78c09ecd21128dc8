/*
 * Fills a context menu from the edit offer; withEdit selects the file panel's command ids over the
 * card panel's and adds Edit.
 */
#include "ui/PanelMenu.h"
#include "res/StringTable.h"

namespace ombrel::ui {

void fillPanelMenu(QMenu& menu, const EditOffer& offer, bool withEdit) {
    const auto add = [&menu](int commandId, bool enabled, const char* name) {
        // The length is passed along, so the text needs no terminating zero.
        QAction* action = menu.addAction(QString::fromUtf8(
            str::menuText(commandId).data(), qsizetype(str::menuText(commandId).size())));
        // The id travels in the action's data, where whoever handles the chosen action can read
        // it.
        action->setData(commandId);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    add(withEdit ? str::kCmdFilePanelCopy : str::kCmdCardPanelCopy, offer.copy, "menuCopy");
    add(withEdit ? str::kCmdFilePanelPaste : str::kCmdCardPanelPaste, offer.paste, "menuPaste");
    add(withEdit ? str::kCmdFilePanelDelete : str::kCmdCardPanelDelete, offer.remove, "menuDelete");
    if (withEdit) {
        menu.addSeparator();
        add(str::kCmdFilePanelEdit, offer.edit, "menuEdit");
    }
}

} // namespace ombrel::ui
