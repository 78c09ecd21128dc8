#pragma once
// Checking a database file for inconsistencies between its parts, and repairing those that can
// be repaired without guessing.
#include "convert/ImageKind.h"
#include "platform/Bytes.h"
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::convert {

enum class FindingCode {
    FileSize,          // not the layout's size
    HeaderConstant,    // signature, version or restore mark not as written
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

struct RepairResult {
    std::vector<Byte> bytes;           // the repaired file; empty when nothing was changed
    std::vector<Finding> unrepairable; // when not empty, nothing was changed
    int repaired = 0;                  // findings the repair mends
};

// Mends every repairable finding, or nothing when any finding cannot be repaired: the header
// rebuilt from the image's directory by the backup rule, directory checksums renewed; the
// inode checksum renewed and its copy rewritten, the ID block's B made 0xFFF2 - A and its copies
// filled from it.
RepairResult repairDatabase(ConstBytes file, ImageKind kind);

} // namespace ombrel::convert
