#pragma once
// The context menus of the two panels: which items are offered for the item that was clicked.
#include <QMenu>

namespace ombrel::ui {

// What the greying depends on.
struct MenuItemFacts {
    bool rootItem = false;    // the root item (the card's "Memory Card", the file item)
    bool totalsItem = false;  // the N64 totals line
    bool noteLine = false;    // a note line under a file entry
    bool nullEntry = false;   // a PlayStation "Null" entry
    bool unreadable = false;  // an entry whose contents could not be read
    bool readerReady = false; // card panel: the reader answers with a card ready; file panel:
                              // the reader was found
    bool hasSave = false;     // a copied save can be pasted
};

// Which items of a context menu are offered; the rest are greyed.
struct MenuOffer {
    bool copy = true;
    bool paste = true;
    bool remove = true;
    bool edit = true; // the file panel's Edit
    bool operator==(const MenuOffer&) const = default;
};

MenuOffer cardMenuOffer(const MenuItemFacts& facts);
MenuOffer fileMenuOffer(const MenuItemFacts& facts);

// The context menu with its items greyed as offered, each item running its command id.
// withEdit: the file panel's menu, with a separator and Edit after Delete.
void fillPanelMenu(QMenu& menu, const MenuOffer& offer, bool withEdit);

} // namespace ombrel::ui
