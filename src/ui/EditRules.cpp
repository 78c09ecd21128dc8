#include "ui/EditRules.h"

namespace ombrel::ui {

EditOffer editOffer(const EditFacts& facts) {
    EditOffer offer;
    offer.undelete = facts.readerFree && facts.undeleteAvailable && facts.undeleteSideReady;
    if (!facts.sideReady)
        return offer;
    const EditTarget target = facts.target;
    // A note is written on the window's thread, whatever the reader does.
    offer.edit = target == EditTarget::NoteLine;
    if (!facts.readerFree)
        return offer;
    // Copy and Delete need a save; a paste goes over a save, into free blocks from a "Null"
    // entry, or into free space from the root item. The totals line and a note line stand for
    // no place on the card or in the file.
    offer.copy = target == EditTarget::Save;
    offer.remove = offer.copy;
    offer.paste = facts.pasteable && (target == EditTarget::Save || target == EditTarget::Free ||
                                      target == EditTarget::Root);
    return offer;
}

} // namespace ombrel::ui
