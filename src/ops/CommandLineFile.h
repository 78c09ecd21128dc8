#pragma once
// Start-up's file argument and data folders.
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include <filesystem>
#include <optional>

namespace ombrel::ops {

// A .GME or .N64 file named on the command line becomes the current file of its mode: its folder
// (with the closing '/') and its base name with the extension upper-cased. Other files change
// nothing. True when the settings were written.
[[nodiscard]] bool takeCommandLineFile(SettingsStore& settings, const std::filesystem::path& file);

// Makes the folders "DBase" and "DBase64" in base (one that is there already is fine). The first
// that could not be made, if any.
[[nodiscard]] std::optional<FileError> createDataFolders(FileStore& files,
                                                         const std::filesystem::path& base);

} // namespace ombrel::ops
