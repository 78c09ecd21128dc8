#pragma once
// Where the card refresh puts its listing: a tree of one root item, its children (the card's
// blocks or notes) and, on an N64 pak, a totals item beside the root. The card panel keeps it in
// a tree widget; the command-line tool prints it as text.
#include <string>

namespace ombrel::ops {

// Image pairs of the panels' image lists that the listings use besides those of the entries.
inline constexpr int kCardRootImagePair = 0;   // "Memory Card"
inline constexpr int kCardTotalsImagePair = 0; // the card's N64 totals item
inline constexpr int kFileItemImagePair = 1;   // the file item, and the file's N64 totals line
inline constexpr int kNoteLineImagePair = 3;   // a note line under a file entry
inline constexpr int kNoIconSlot = -1;

class CardListing {
public:
    virtual ~CardListing() = default;

    // Deletes every item.
    virtual void clear() = 0;
    virtual void addRoot(const std::string& text, int imagePair) = 0;
    // A child as the root's last child. iconSlot is the slot of the icon cache drawn over the
    // item (kNoIconSlot for none); the slot's present flag says whether it holds an icon.
    virtual void addChild(const std::string& text, int imagePair, int iconSlot) = 0;
    // An item at the top level after the root.
    virtual void addTopLevel(const std::string& text, int imagePair) = 0;
    virtual void expandRoot() = 0;
    // The refresh is over: the items will not change until the next clear.
    virtual void finish() {}
};

} // namespace ombrel::ops
