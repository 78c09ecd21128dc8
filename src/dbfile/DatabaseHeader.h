#pragma once
// The 64-byte header that starts every database file. Its first 20 bytes are the same in both
// kinds of file; what follows is filled by the writer of each kind.
#include "dbfile/DbLayout.h"
#include "platform/Bytes.h"
#include <array>

namespace ombrel::db {

using DatabaseHeaderBytes = std::array<Byte, kHeaderSize>;

// A header of zeros with its constant part written: the signature and its terminating 0 at
// offset 0, reserved zeros up to 15, and the 32-bit little-endian version value at 16.
DatabaseHeaderBytes newDatabaseHeader();

} // namespace ombrel::db
