#pragma once
// Whether an N64 pak counts as formatted, judged from its ID area (page 0) and its two inode
// pages, and the repair of an ID area whose primary block holds. Pure functions on bytes in
// memory, for paks read through the reader and pak images inside database files alike.
//
// A pak counts as formatted when
//   - the primary ID block (bytes 32..63) holds: its first checksum (bytes 60..61) is the 16-bit
//     sum of its first 14 big-endian words, and its second checksum (62..63) is 0xFFF2 minus the
//     first, or the older form: the 16-bit sum of 0xFFFF - w over its non-zero words w (a new
//     block then carries FEFD); a block of zeros (a blank pak) does not hold;
//   - and the inode table's checksum holds on page 1 or on page 2.
// The three copies of the block and its bytes 56..58 are not needed for that: consoles accept
// such a pak or repair its ID area without touching the saves.
#include "platform/Bytes.h"

namespace ombrel {

enum class PakIdAreaState {
    Sound,       // formatted, copies equal to the primary block, bytes 56..58 0, 1, 1 or FF FF 01
    Damaged,     // formatted, but a copy or bytes 56..58 differ from that: the saves are usable
    Unformatted, // the primary block fails, or neither inode page holds
};

struct PakIdAreaCheck {
    bool primaryHolds = false;      // both checksums of the primary block hold
    bool inodeHolds = false;        // the checksum of page 1 or of page 2 holds
    bool copiesDiffer = false;      // a copy at 96, 128 or 192 differs from the primary block
    bool formatBytesDiffer = false; // bytes 56..58 are neither 0, 1, 1 nor FF FF 01
    bool inodeTablesDiffer = false; // pages 1 and 2 are not the same (set by CheckPak)

    PakIdAreaState state() const;
};

// page0, inodePage and inodeCopyPage are pages 0, 1 and 2, 256 bytes each; a shorter page
// makes the pak unformatted (and is left alone by the repair).
PakIdAreaCheck checkPakIdArea(ConstBytes page0, ConstBytes inodePage, ConstBytes inodeCopyPage);
PakIdAreaState classifyPakIdArea(ConstBytes page0, ConstBytes inodePage, ConstBytes inodeCopyPage);

// Rewrites the second checksum of the primary block as 0xFFF2 minus the first and copies the
// primary block over its three copies. The primary block's other bytes, 56..58 among them, stay
// as they are: they are what its first checksum covers. Meant for a pak whose primary block
// holds; the other bytes of page 0 are left alone.
void repairPakIdArea(Bytes page0);

} // namespace ombrel
