#pragma once
// A new, empty .GME file: the header of a formatted card without saves, empty notes and the image
// of a freshly formatted card.
#include "platform/Bytes.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>
#include <vector>

namespace ombrel::db::gme {

// The complete contents of an empty file (134,976 bytes). Every block of the image starts with
// a copy of the card's header frame, and block 0 is a formatted card's system block.
std::vector<Byte> emptyGmeFile();

// Commits an empty database as the file at path, replacing a file of that name. On failure the
// old file, or its absence, is as it was.
[[nodiscard]] std::optional<FileError> CreateGmeFile(FileStore& store,
                                                     const std::filesystem::path& path);

} // namespace ombrel::db::gme
