#pragma once
// Checking a database file for inconsistencies between its parts, and repairing those that can
// be repaired without guessing. Only what this program, Restore or a console reads is judged: the
// .GME header's restore mark and mirrors against the directory frames, checksums, chains and the
// ID area. Header bytes that nothing reads (signature, version, reserved bytes) are at most a
// note: other programs write other values there, and such a file is sound.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::convert {

enum class FindingCode {
    FileSize,          // not the layout's size
    RestoreMark,       // .GME header byte 20 is not 1: Restore would write nothing
    StateMirror,       // a header state mirror disagrees with the directory
    LinkMirror,        // a header link mirror disagrees with a save's directory frame
    DirectoryChecksum, // a directory frame's checksum byte is wrong
    LinkOutOfRange,    // a save's link leaves blocks 1..15 (pages 5..127)
    LinkIntoOtherSave, // a save's link enters a free block or another save's block
    BrokenChain,       // a save's blocks do not chain first, middle..., last
    IdChecksum,        // the primary ID block's checksum A does not hold
    IdSecondChecksum,  // B is not 0xFFF2 - A
    IdCopy,            // an ID block copy differs from the primary block
    InodeChecksum,     // an inode table's checksum byte is wrong
    InodeCopy,         // the inode table's copy differs from the table
    SharedPages,       // two notes' chains hold the same page
    Orphan,            // a block or page in use that no save reaches: its space is lost
    UnreadHeader,      // a note: header bytes nothing reads differ from a new file's
};

struct Finding {
    FindingCode code;
    int where = 0; // the block, frame, page or copy offset the finding is about
    std::string text;
    bool repairable = false;
};

// The code's name for scripts ("state-mirror", ...).
std::string_view findingName(FindingCode code);

// kind is GmeDatabase or N64Database, as the file's extension says.
std::vector<Finding> checkDatabase(ConstBytes file, ImageKind kind);

// Notes on the header fields that nothing reads and that differ from what a new file holds, one
// per field. They do not fail the check. Empty for a file not of its layout's size.
std::vector<Finding> headerNotes(ConstBytes file, ImageKind kind);

struct RepairResult {
    std::vector<Byte> bytes;           // the repaired file; empty when nothing was changed
    std::vector<Finding> unrepairable; // when not empty, nothing was changed
    int repaired = 0;                  // findings the repair mends
};

// Mends every repairable finding, or nothing when any finding cannot be repaired: the .GME
// restore mark and mirrors rebuilt from the image's directory by the backup rule, directory
// checksums renewed; the inode checksum renewed and its copy rewritten, the ID block's B made
// 0xFFF2 - A and its copies filled from it. Bytes nothing reads keep what they hold, except that a
// wiped signature or version (all zeros) is written back as a new file has it.
RepairResult repairDatabase(ConstBytes file, ImageKind kind);

} // namespace ombrel::convert
