#include "dbfile/DatabaseHeader.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::db {

DatabaseHeaderBytes newDatabaseHeader() {
    DatabaseHeaderBytes header{};
    std::string_view signature = str::text(str::kSignature);
    // The signature field holds at most kSignatureLength characters; byte 11 stays its 0 end.
    std::size_t length = std::min(signature.size(), kSignatureLength);
    std::copy_n(signature.begin(), length, header.begin());
    writeLe32(header.data() + kVersionOffset, kVersionValue);
    return header;
}

} // namespace ombrel::db
