#pragma once
// The file store on disk through Qt: whole reads with QFile, commits with QSaveFile (a temporary
// file in the same folder, flushed and renamed over the old file only when all of it was
// written).
#include "platform/FileStore.h"

namespace ombrel {

class QtFileStore : public FileStore {
public:
    FileKind kind(const std::filesystem::path& path) override;
    FileBytes read(const std::filesystem::path& path, std::size_t maxSize) override;
    [[nodiscard]] std::optional<FileError> makeFolder(const std::filesystem::path& path) override;
    [[nodiscard]] std::optional<FileError> commit(const std::filesystem::path& path,
                                                  ConstBytes bytes) override;
    // A lock file of the user's runtime folder, named by the file's absolute path, held with
    // flock: the window and the command-line tool take the same one.
    [[nodiscard]] std::unique_ptr<FileLock> lockForChange(const std::filesystem::path& path,
                                                          std::uint32_t waitMs) override;
    [[nodiscard]] std::optional<FileError> makeFolders(const std::filesystem::path& path) override;
};

} // namespace ombrel
