#pragma once
// Database files for the fuzz targets, held in a store in memory: a file made from the input,
// then read back whole as the program reads it.
#include "FuzzInput.h"
#include "dbfile/DatabaseFile.h"
#include "tests/support/MemoryFileStore.h"
#include <algorithm>

namespace ombrel::fuzz {

// Stores a file of the given length at path, the input spread over the regions of a layout of
// layoutSize bytes, and returns the stored bytes.
inline std::vector<Byte>& putFile(test::MemoryFileStore& store, const std::filesystem::path& path,
                                  std::size_t length, std::size_t layoutSize, FuzzInput& input,
                                  const std::vector<Region>& regions) {
    std::vector<Byte>& stored = store.files[path];
    stored.assign(std::max(length, layoutSize), 0);
    spreadInto(stored, input, regions);
    stored.resize(length);
    return stored;
}

// The stored file read whole into file, as every operation reads it; false for a file too
// large to be a database file, which is not read. The file is kept from run to run so that its
// storage is reused.
inline bool loadFile(test::MemoryFileStore& store, db::DatabaseFile& file) {
    const std::size_t length = store.files[file.path()].size();
    const std::optional<FileError> error = file.load(store);
    require(error.has_value() == (length > kMaxStoredFileSize), "a file loads unless too large");
    if (error) {
        require(error->problem == FileProblem::TooLarge, "a file too large is named as such");
        return false;
    }
    require(file.storedSize() == length, "the whole file is read");
    return true;
}

} // namespace ombrel::fuzz
