#pragma once
// The content hash by which kept data is stored once and a file or card is recognised again:
// SHA-256, written as 64 lower-case hex digits.
#include "platform/Bytes.h"
#include <string>

namespace ombrel::history {

std::string contentHash(ConstBytes bytes);

} // namespace ombrel::history
