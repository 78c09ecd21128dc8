#pragma once
// A new, empty .N64 database file: the header, empty notes and a freshly formatted pak image.
#include "platform/Bytes.h"
#include <filesystem>
#include <vector>

namespace ombrel {

// The whole file, 36,928 bytes.
std::vector<Byte> newN64FileImage();

// Creates (or replaces) the file at path with the new image. False when the file cannot be
// created or a write fails; a partly written file is then removed.
bool CreateN64File(const std::filesystem::path& path);

} // namespace ombrel
