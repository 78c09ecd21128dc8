#pragma once
// Seed inputs made by code at start-up: written into the corpus folder given on the command
// line (when there is one) unless a seed of that name is there already. Seeds built from the
// virtual reader's demo media take the fuzzer past the checks that random bytes rarely pass.
#include "FuzzInput.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ombrel::fuzz {

using Seed = std::vector<Byte>;

inline void plantSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path folder(argv[i]);
        std::error_code error;
        if (argv[i][0] == '-' || !std::filesystem::is_directory(folder, error))
            continue;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            std::filesystem::path file = folder / ("seed-" + std::to_string(s));
            if (std::filesystem::exists(file, error))
                continue;
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[s].data()),
                       std::streamsize(seeds[s].size()));
        }
        return;
    }
}

// The inverse of spreadInto: the bytes of the regions, in order, as the front of an input.
inline void gatherFrom(ConstBytes buffer, const std::vector<Region>& regions, Seed& seed) {
    for (const Region& r : regions)
        if (r.offset < buffer.size()) {
            auto part = buffer.subspan(r.offset, std::min(r.size, buffer.size() - r.offset));
            seed.insert(seed.end(), part.begin(), part.end());
        }
}

} // namespace ombrel::fuzz
