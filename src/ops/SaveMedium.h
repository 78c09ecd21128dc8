#pragma once
// Where single saves live: the card in the reader (CardMedium) or the card image inside the
// current database file (FileMedium). Copy, paste, delete and undelete (ops/SaveCopy,
// ops/SavePaste, ops/SaveDelete) are written once over this interface. A medium gives:
//
// - its frames (128-byte PlayStation frames or 256-byte N64 pages), read and written one by one;
// - its directory (frames 0..15 with their block tables) or its pak tables, built the same way
//   on both media: a card from its directory frames, a .GME file from its header mirrors of them;
// - what follows a change of the directory: a database file mirrors every directory frame's state
//   and link in its header, and keeps one note per save, cleared when the save is deleted;
// - commit: a database file is changed in memory and written back whole in one step, the card
//   needs none (every frame written is on the card);
// - the policies in which the two differ: whether a transfer shows its progress, the question
//   before a delete, and how the blocks an overwritten save leaves over are freed;
// - the before-image of what a change will overwrite, and the writing back of one.
//
// Write order. Every job writes in the order in which an interruption leaves the least harm: data
// into free space first, then the tables that claim it, the entry that makes a save visible last.
// On the card that order is what an interruption leaves; a database file takes the whole change
// or nothing at its commit, so the order does not matter there.
//
// A change that can be taken back (a delete, and any change a ChangeJournal watches) takes the
// before-image of every frame it will write, and on a file the bytes before the image (header
// and notes), before it writes. writeBack() puts such an image back, frames in the order the
// image lists them, and is itself a change to commit.
#include "card/FrameSource.h"
#include "card/PakTables.h"
#include "card/PsDirectory.h"
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include "platform/ChangeNote.h"
#include "platform/ChangeNote.h"
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ombrel::ops {

enum class Side { Card = 0, File = 1 };

using PsFrame = std::array<Byte, ps::kFrameSize>;

// Frames 0..15 of a PlayStation medium: the header frame, the directory frames of blocks 1..15,
// and the block tables.
struct PsCardDirectory {
    std::array<PsFrame, ps::kBlockCount> frames{};
    ps::DirectoryTables tables;
};

// The system tables of an N64 medium as read, and the pak tables built from them.
struct PakCardDirectory {
    PakDirectory tables; // inode table and note table
    PakTables pak;
};

// Which medium a before-image or an undelete record belongs to: the database file's path, or
// the card as the change left it: its fingerprint (the first 128 bytes of frame or page 1), and
// where known the frames that tell it from any other card (ops/CardIdentity).
struct MediumPlace {
    static constexpr std::size_t kFingerprintSize = 128;
    Side side = Side::Card;
    CardMode mode = CardMode::Unknown;
    std::string filePath; // file side: the path, lexically normal
    std::array<Byte, kFingerprintSize> cardFingerprint{};
    std::vector<std::vector<Byte>> cardFrames; // frame f at f; empty where not known
};

// What a change overwrites, as it was before the change.
struct BeforeImage {
    MediumPlace place;
    struct Frame {
        unsigned number = 0;
        std::vector<Byte> bytes;
    };
    // In the order writeBack() writes them.
    std::vector<Frame> frames;
    // Every frame the change will write, in the order it writes them, frames kept or not (a
    // journal may leave out the frames of blocks that held nothing).
    std::vector<unsigned> writes;
    // A database file's bytes before its image (header and notes area); empty on the card.
    std::vector<Byte> fileLead;
    // What the change that will overwrite it is.
    ChangeKind kind = ChangeKind::Paste;

    bool empty() const { return frames.empty() && fileLead.empty(); }
};

// Told of every change a job makes to a medium: the place for a history of changes. A medium
// with a journal takes the before-image of every change, hands it over before anything is
// written, and says afterwards whether the change went through.
class ChangeJournal {
public:
    virtual ~ChangeJournal() = default;
    // The change is about to be written; image is what it will overwrite. False: the change is
    // not made (the journal has told why).
    [[nodiscard]] virtual bool beforeChange(const BeforeImage& image) = 0;
    // The change is on the medium (done; for a file, committed), or it stopped part-way; after
    // is where the medium is now (a card's fingerprint may have changed with the change).
    virtual void afterChange(bool done, const MediumPlace& after) = 0;
    // Whether the before-image may leave out the frames of blocks that held nothing
    // (SaveMedium::heldNothing): their bytes then do not come back when it is written back.
    virtual bool skipsEmptyBlocks() const { return false; }
    // Whether the change begun last is recorded, so that what it overwrote can be written back
    // (nothing is by default).
    virtual bool keepsChange() const { return false; }
    // A frame the change wrote, as it went onto the medium (told by the card; none by default).
    virtual void frameWritten(unsigned frame, ConstBytes bytes) {
        (void)frame;
        (void)bytes;
    }
};

class SaveMedium {
public:
    virtual ~SaveMedium() = default;

    virtual Side side() const = 0;
    virtual CardMode mode() const = 0;

    // Makes the medium ready: the card's fingerprint read, or the file checked and read whole.
    // False, after the user was told why, when it cannot be worked on.
    [[nodiscard]] virtual bool open() = 0;

    virtual FrameSource& frames() = 0;
    // A frame of the medium has failed and the job is to stop (the card: the user or the
    // reader gave up; told).
    virtual bool stopped() const = 0;
    // After a stop: whether frames may be written again to put back what the job wrote (the
    // card: the same card is still in the reader). A file takes nothing until its commit, so it
    // has nothing to put back.
    [[nodiscard]] virtual bool resumeToPutBack() { return false; }

    // The directory (PlayStation: frames 0..15 and the block tables) or the pak tables (N64,
    // with the free pages when asked for), read through frames(). False when a frame could not
    // be read.
    [[nodiscard]] bool readPsDirectory(PsCardDirectory& directory);
    [[nodiscard]] bool readPakDirectory(PakCardDirectory& directory, bool withFreePages);

    // After directory frame `block` was written (the header mirrors of a file follow it).
    virtual void directoryFrameWritten(int block, ConstBytes frame) {
        (void)block;
        (void)frame;
    }
    // After the save at `position` was freed; blocks: its PlayStation blocks in chain order
    // (empty on N64). A file clears the save's notes.
    virtual void saveDeleted(int position, std::span<const int> blocks) {
        (void)position;
        (void)blocks;
    }

    // Writes what the job changed through to where it is kept, as a change of that kind (a
    // file's history of changes names it so). False, after the user was told why, when it could
    // not be; a file is then as it was.
    [[nodiscard]] virtual bool commit(ChangeKind kind) = 0;
    // Something was written where it is kept (the card: any frame; a file: a commit went
    // through), so that its listing is to be read again.
    virtual bool changed() const = 0;

    // --- policies ---------------------------------------------------------------------------
    // How the blocks beyond the pasted ones of an overwritten save are freed.
    enum class Leftovers {
        MarkDeleted, // the state gets the free bits, the old link stays
        CutLinks,    // the state gets the free bits, both link bytes become 0xFF
    };
    virtual Leftovers leftovers() const = 0;
    // Whether a transfer shows its progress bar (a frame at a time over the reader); a file's
    // transfers are done in a moment.
    virtual bool showsProgress() const = 0;
    // The question asked before a delete.
    virtual int deleteQuestion() const = 0;

    // --- before-images ----------------------------------------------------------------------
    // Where the medium is; a card's fingerprint as it is now.
    virtual MediumPlace place() const = 0;
    // Whether a change recorded at `recorded` may be written back here; asked before open().
    // The card asks the user to insert the same card while another one answers. The refusal text to
    // tell when not (0: it may), with its argument.
    struct PlaceRefusal {
        int textId = 0;
        std::string argument;
    };
    virtual PlaceRefusal refusePlace(const MediumPlace& recorded) = 0;
    // The frames (in that order), and on a file its lead, as they are now. False when a frame
    // could not be read.
    [[nodiscard]] virtual bool takeBeforeImage(std::span<const unsigned> frames,
                                               BeforeImage& image);
    // Writes an image's frames back in order, and on a file its lead. Not committed yet.
    [[nodiscard]] virtual bool writeBack(const BeforeImage& image);

    // The journal told of every change; none by default.
    void setJournal(ChangeJournal* journal) { m_journal = journal; }
    ChangeJournal* journal() const { return m_journal; }

    // Whether a frame held nothing when the directory was last read: a PlayStation block never
    // used since the format (a deleted save's blocks hold data Undelete can bring back). Its
    // bytes need no keeping for a journal. False when no directory was read, and on N64.
    bool heldNothing(unsigned frame) const;

    // Whether a change that will write these frames is refused before anything is written (the
    // user told why): the card refuses frames beyond the real capacity of a half-capacity clone.
    virtual bool refuseFrames(std::span<const unsigned> frames) {
        (void)frames;
        return false;
    }

protected:
    // The block tables of directory frames just read: from the frames themselves (the card), or
    // from the header mirrors of them (a .GME file).
    virtual void buildPsTables(const PsCardDirectory& directory, ps::DirectoryTables& tables);
    // A file's lead: the bytes before its image.
    virtual std::vector<Byte> lead() const { return {}; }
    virtual void putLead(ConstBytes lead) { (void)lead; }

private:
    ChangeJournal* m_journal = nullptr;
    // The block states of the directory last read (PlayStation), while one was.
    std::optional<std::array<Byte, ps::kTableSize>> m_psStates;
};

// One change a job makes to a medium, bracketed: begin() with the frames it will write takes
// their before-image (when the medium has a journal, or the job keeps the image itself) and
// hands it to the journal; finish() commits and tells the journal how it went. A change that
// never reaches finish() (the job stopped at a frame) is told to the journal as not done.
class MediumChange {
public:
    MediumChange(SaveMedium& medium, ChangeKind kind) : m_medium(medium), m_kind(kind) {}
    ~MediumChange();
    MediumChange(const MediumChange&) = delete;
    MediumChange& operator=(const MediumChange&) = delete;

    // False when the before-image could not be read, or the journal refused the change.
    // keep (when given) receives the before-image.
    [[nodiscard]] bool begin(std::span<const unsigned> frames, BeforeImage* keep = nullptr);
    // Commits the change; false when the medium stopped or the commit failed (told).
    [[nodiscard]] bool finish();

private:
    SaveMedium& m_medium;
    ChangeKind m_kind;
    bool m_begun = false;
    bool m_told = false;
};

} // namespace ombrel::ops
