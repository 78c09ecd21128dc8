#pragma once
// Whole files on disk as the tests write and read them, without the code under test.
#include "platform/Bytes.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ombrel::test {

inline void writeFile(const std::filesystem::path& path, const std::vector<Byte>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The file's bytes; none for a file that cannot be read.
inline std::vector<Byte> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<Byte>(std::istreambuf_iterator<char>(in), {});
}

} // namespace ombrel::test
