// Title decoding of arbitrary title frames. The bytes after the last one decoding may look at
// are poisoned, so a read beyond it is reported.
#include "FuzzInput.h"
#include "card/TitleDecoder.h"
#include <array>
#include <sanitizer/asan_interface.h>

using namespace ombrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    int block = input.takeByte() % (ps::kBlockCount + 2);
    alignas(8) std::array<Byte, ps::kIdentitySize> frame{};
    input.takeInto(frame);

    constexpr std::size_t kBeyond = ps::kTitleLastOffset + 1;
    ASAN_POISON_MEMORY_REGION(frame.data() + kBeyond, frame.size() - kBeyond);
    for (auto cut : {ps::TitleCut::CardPanel, ps::TitleCut::FilePanel}) {
        ps::DecodedTitle title = ps::DecodeTitle(ps::TitleBytes(frame), block, cut);
        // One character at most per byte pair of the title field.
        constexpr std::size_t kMostCharacters = (ps::kTitleLastOffset - ps::kTitleOffset + 1) / 2;
        if (title.valid && !ps::isFreeState(frame[ps::kTitleNullMarkOffset]))
            fuzz::require(title.text.size() <= kMostCharacters, "a title fits its field");
        for (char c : title.text)
            fuzz::require(c != 0, "a title holds no 0 byte");
    }
    ASAN_UNPOISON_MEMORY_REGION(frame.data() + kBeyond, frame.size() - kBeyond);
    return 0;
}
