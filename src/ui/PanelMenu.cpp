/*
 * Decides which context menu items are enabled and builds the menu from that. The facts pass
 * through the shared rules, then through those of the card or file panel, and fillPanelMenu turns
 * the resulting offer into actions.
 */
#include "ui/PanelMenu.h"
#include "res/StringTable.h"

namespace ombrel::ui {

namespace {

// The rules both menus share; each only greys, so together they add up.
MenuOffer sharedOffer(const MenuItemFacts& facts) {
    // Starts with everything offered, and the rules only take away. A root item with a ready
    // reader and a copied save keeps Paste but loses Copy and Delete.
    MenuOffer offer;
    if (facts.rootItem || facts.nullEntry) {
        offer.copy = false;
        offer.remove = false;
    }
    if (!facts.readerReady || facts.totalsItem)
        offer = MenuOffer{false, false, false, false};
    if (!facts.hasSave)
        offer.paste = false;
    if (facts.unreadable) {
        offer.copy = false;
        offer.paste = false;
        offer.remove = false;
    }
    return offer;
}

} // namespace

MenuOffer cardMenuOffer(const MenuItemFacts& facts) {
    MenuOffer offer = sharedOffer(facts);
    offer.edit = false;
    return offer;
}

MenuOffer fileMenuOffer(const MenuItemFacts& facts) {
    MenuOffer offer = sharedOffer(facts);
    // A note line offers only Edit, and only a note line offers it.
    if (facts.noteLine) {
        // edit stays as the shared rules left it, so a note line offers nothing while the reader
        // is not ready.
        offer.copy = false;
        offer.paste = false;
        offer.remove = false;
    } else {
        offer.edit = false;
    }
    return offer;
}

void fillPanelMenu(QMenu& menu, const MenuOffer& offer, bool withEdit) {
    const auto add = [&menu](int commandId, bool enabled, const char* name) {
        // The text is passed with its size, so it need not end in a null character.
        QAction* action = menu.addAction(QString::fromUtf8(
            str::menuText(commandId).data(), qsizetype(str::menuText(commandId).size())));
        // The id travels as the action's data; no handler is connected here.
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
