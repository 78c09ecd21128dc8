#pragma once
// Start-up's file argument and data folders.
#include "platform/SettingsStore.h"
#include <filesystem>

namespace ombrel::ops {

// A .GME or .N64 file named on the command line becomes the current file of its mode: its folder
// (with the closing '/') and its base name with the extension upper-cased. Other files change
// nothing. True when the settings were written.
bool takeCommandLineFile(SettingsStore& settings, const std::filesystem::path& file);

// The folders "DBase" and "DBase64" in base; one that exists or cannot be made is no error.
void createDataFolders(const std::filesystem::path& base);

} // namespace ombrel::ops
