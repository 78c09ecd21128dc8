#pragma once
// A file name from the command line made absolute; an empty name stays empty, so that the
// operation can ask for one.
#include <filesystem>
#include <string>

namespace ombrel::cli {

inline std::string absoluteFileName(const std::string& name) {
    return name.empty() ? name : std::filesystem::absolute(name).string();
}

} // namespace ombrel::cli
