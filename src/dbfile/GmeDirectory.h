#pragma once
// The block tables of a .GME file, built from the header mirrors of its bytes.
#include "card/PsDirectory.h"
#include "platform/Bytes.h"

namespace ombrel::db::gme {

// Fills the tables from the header at the start of file; bytes past a short file's end read
// as zeros.
void ScanFileDirectory(ConstBytes file, ps::DirectoryTables& tables);

} // namespace ombrel::db::gme
