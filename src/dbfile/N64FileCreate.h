#pragma once
// A new, empty .N64 database file: the header, empty notes and a freshly formatted pak image.
#include "platform/Bytes.h"
#include "platform/FileStore.h"
#include <filesystem>
#include <optional>
#include <vector>

namespace ombrel {

// The whole file, 36,928 bytes.
std::vector<Byte> newN64FileImage();

// Commits the new image as the file at path, replacing a file of that name. On failure the old
// file, or its absence, is as it was.
[[nodiscard]] std::optional<FileError> CreateN64File(FileStore& store,
                                                     const std::filesystem::path& path);

} // namespace ombrel
