#pragma once
// Whether bytes hold the structures of an N64 pak, for telling files apart and for the check.
#include "platform/Bytes.h"

namespace ombrel::convert {

// The inode checksum holds and every data page's entry is a link, a last-page or a free mark.
bool inodeTableHolds(ConstBytes inodeTable);
// 32,768 bytes whose primary ID block (as the pak check judges it) or one of whose inode tables
// holds.
bool looksLikePak(ConstBytes pak);

} // namespace ombrel::convert
