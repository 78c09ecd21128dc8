#pragma once
// The context menus of the two panels: Copy, Paste and Delete, and on the file panel Edit after a
// separator, each greyed as the edit rules offer it for the item that was clicked.
#include "ui/EditRules.h"
#include <QMenu>

namespace ombrel::ui {

// The context menu with its items greyed as offered, each item running its command id.
// withEdit: the file panel's menu, with a separator and Edit after Delete.
void fillPanelMenu(QMenu& menu, const EditOffer& offer, bool withEdit);

} // namespace ombrel::ui
