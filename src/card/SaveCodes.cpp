/*
 * Cuts the codes out of raw card bytes, clamping each slice to the bytes at hand, so that short
 * input gives shorter or empty text instead of a read past the end.
 */
#include "card/SaveCodes.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include <algorithm>

namespace ombrel {

namespace {

constexpr Byte kFirstPrintable = 0x20;
constexpr Byte kLastPrintable = 0x7E;

ConstBytes field(ConstBytes bytes, std::size_t offset, std::size_t size) {
    // An offset equal to the size is already outside. This test also keeps the subtraction below
    // from wrapping around.
    if (offset >= bytes.size())
        return {};
    return bytes.subspan(offset, std::min(size, bytes.size() - offset));
}

} // namespace

std::string codeText(ConstBytes bytes) {
    std::string text;
    for (Byte b : bytes) {
        if (b == 0)
            break;
        text += b >= kFirstPrintable && b <= kLastPrintable ? char(b) : '?';
    }
    return text;
}

std::string productCodeOf(ConstBytes directoryFrame) {
    return codeText(field(directoryFrame, ps::kDirProductCodeOffset, ps::kDirProductCodeSize));
}

NoteCodes noteCodesOf(ConstBytes noteTable, int entry) {
    // Tested before the cast below, which would turn a negative entry into a huge offset.
    if (entry < 0 || entry >= n64::kMaxNotes)
        return {};
    const ConstBytes item =
        field(noteTable, std::size_t(entry) * n64::kNoteEntrySize, n64::kNoteEntrySize);
    return {codeText(field(item, n64::kNoteGameCodeOffset, n64::kNoteGameCodeSize)),
            codeText(field(item, n64::kNotePublisherOffset, n64::kNotePublisherSize))};
}

} // namespace ombrel
