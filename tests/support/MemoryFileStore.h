#pragma once
// A file store held in memory: files and folders by path, for tests and fuzz targets that work
// on database files without touching the disk.
#include "platform/FileStore.h"
#include <cstring>
#include <map>
#include <set>

namespace ombrel::test {

class MemoryFileStore : public FileStore {
public:
    FileKind kind(const std::filesystem::path& path) override {
        if (folders.count(path))
            return FileKind::Folder;
        return files.count(path) ? FileKind::File : FileKind::Missing;
    }
    FileBytes read(const std::filesystem::path& path, std::size_t maxSize) override {
        FileBytes result;
        result.error = readInto(path, maxSize, result.bytes);
        return result;
    }
    [[nodiscard]] std::optional<FileError> readInto(const std::filesystem::path& path,
                                                    std::size_t maxSize,
                                                    std::vector<Byte>& bytes) override {
        if (folders.count(path))
            return FileError{FileProblem::IsFolder, path};
        auto it = files.find(path);
        if (it == files.end())
            return FileError{FileProblem::NotFound, path};
        if (it->second.size() > maxSize)
            return FileError{FileProblem::TooLarge, path};
        copyBytes(it->second, bytes);
        return std::nullopt;
    }
    [[nodiscard]] std::optional<FileError> makeFolder(const std::filesystem::path& path) override {
        if (files.count(path))
            return FileError{FileProblem::CannotCreate, path};
        folders.insert(path);
        return std::nullopt;
    }
    [[nodiscard]] std::optional<FileError> commit(const std::filesystem::path& path,
                                                  ConstBytes bytes) override {
        if (folders.count(path))
            return FileError{FileProblem::IsFolder, path};
        copyBytes(bytes, files[path]);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<FileError> makeFolders(const std::filesystem::path& path) override {
        for (std::filesystem::path p = path; !p.empty() && p != p.parent_path();
             p = p.parent_path())
            folders.insert(p);
        return std::nullopt;
    }

    std::map<std::filesystem::path, std::vector<Byte>> files;
    std::set<std::filesystem::path> folders;

private:
    // memcpy rather than assign: under the address sanitizer (the fuzz targets) the memmove
    // that assign becomes goes byte by byte, and a card image is 128 KB.
    static void copyBytes(ConstBytes from, std::vector<Byte>& to) {
        to.resize(from.size());
        if (!from.empty())
            std::memcpy(to.data(), from.data(), from.size());
    }
};

} // namespace ombrel::test
