#pragma once
// When Copy, Paste, Delete, Undelete and the file panel's Edit (of a note) may be chosen: one
// rule per command, which every way of choosing it reads. The Edit menu and Ctrl+C / Ctrl+V ask
// it for the panel that holds the selection, a panel's context menu for the item clicked, the
// Del key and the command bar's Delete button for the panel that holds the selection. A command
// the rule allows does its work or says why it cannot; one it does not allow is greyed, or for a
// key, not run.

namespace ombrel::ui {

// What the item a command is for stands for.
enum class EditTarget {
    Nothing,  // nothing selected
    Root,     // the card's "Memory Card" or the database file's item: a paste goes into free space
    Totals,   // the N64 totals line
    NoteLine, // the note line under a database file entry
    Free,     // a "Null" entry: a free or unusable block
    Unreadable, // an entry whose contents were not wholly read
    Save,       // a block of a save, or an N64 note
};

// What the rules depend on.
struct EditFacts {
    EditTarget target = EditTarget::Nothing;
    // No other command has the reader (single-save transfers run as reader work; a note's Edit
    // does not need it).
    bool readerFree = false;
    // The panel's side is there to work on. Card panel: the reader answers with a card ready.
    // File panel: the reader was found.
    bool sideReady = false;
    // The panel records a copied save that can be pasted.
    bool pasteable = false;
    // Undelete: the last delete can be taken back, and the side it was made on is ready as above.
    bool undeleteAvailable = false;
    bool undeleteSideReady = false;
};

struct EditOffer {
    bool copy = false;
    bool paste = false;
    bool remove = false;   // Delete
    bool edit = false;     // the file panel's Edit of a note
    bool undelete = false; // the Edit menu's Undelete
    bool operator==(const EditOffer&) const = default;
};

EditOffer editOffer(const EditFacts& facts);

} // namespace ombrel::ui
