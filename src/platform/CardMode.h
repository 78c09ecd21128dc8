#pragma once
// Which kind of card the reader serves, as its handshake tells. Frame sizes, file kinds, texts
// and settings keys are chosen by it.
#include <cstdint>

namespace ombrel {

enum class CardMode : std::uint8_t {
    PlayStation = 0,
    N64 = 1,
    Unknown = 0xFF, // before the first handshake
};

} // namespace ombrel
