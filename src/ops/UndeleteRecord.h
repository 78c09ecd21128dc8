#pragma once
// The one-step undo of the last delete, on the card or in the database file: the bytes the
// delete changed, as they were before it, and where they were taken from. Undelete writes them
// back only onto the same side, the same card mode and the same file or card.
#include "ops/SaveMedium.h"
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include <array>
#include <cstddef>
#include <string>

namespace ombrel::ops {

struct UndeleteRecord {
    static constexpr std::size_t kDirectoryFrames = 16;
    static constexpr std::size_t kHeaderSize = 64; // a .GME file's database header
    static constexpr std::size_t kPageSize = 256;
    static constexpr std::size_t kFingerprintSize = 128;
    static constexpr std::size_t kNotesSize = 4096;

    bool available = false;
    Side side = Side::Card;
    CardMode mode = CardMode::Unknown;

    // Where it came from: the file's path (file side) or the card's fingerprint, frame or page 1
    // bytes 0..127 (card side).
    std::string filePath;
    std::array<Byte, kFingerprintSize> cardFingerprint{};

    // PlayStation: byte 0 and byte 127 of directory frames 0..15, and for a file the header.
    std::array<Byte, kDirectoryFrames> stateBytes{};
    std::array<Byte, kDirectoryFrames> checksumBytes{};
    std::array<Byte, kHeaderSize> fileHeader{};

    // N64: pages 1 (inode table), 3 and 4 (note table), whole.
    std::array<Byte, kPageSize> inodePage{};
    std::array<Byte, kPageSize> notePage3{};
    std::array<Byte, kPageSize> notePage4{};

    // File side: the notes area before the delete (3,840 bytes used for PlayStation, 4,096 N64).
    std::array<Byte, kNotesSize> notesBackup{};
};

} // namespace ombrel::ops
