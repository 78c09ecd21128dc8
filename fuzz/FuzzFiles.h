#pragma once
// Database files for the fuzz targets, held in a store in memory: a file made from the input,
// then read back whole as the program reads it.
#include "FuzzInput.h"
#include "dbfile/DatabaseFile.h"
#include "tests/support/MemoryFileStore.h"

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

// The stored file read whole, as every operation reads it.
inline db::DatabaseFile loadFile(test::MemoryFileStore& store, const std::filesystem::path& path,
                                 CardMode mode) {
    db::DatabaseFile file(path, mode);
    require(!file.load(store), "an existing file loads");
    require(file.storedSize() == store.files[path].size(), "the whole file is read");
    return file;
}

} // namespace ombrel::fuzz
