// Note slots of arbitrary bytes and note texts of arbitrary bytes: the listing line, the edit
// text, and storing an edited text back.
#include "FuzzInput.h"
#include "dbfile/NoteSlot.h"
#include <algorithm>
#include <array>
#include <string_view>

using namespace ombrel;
using namespace ombrel::db;

namespace {

std::size_t storedLength(const std::array<Byte, kNoteSlotSize>& slot) {
    return std::size_t(std::find(slot.begin(), slot.end(), Byte(0)) - slot.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    std::array<Byte, kNoteSlotSize> slot{};
    input.takeInto(slot);
    ConstBytes rest = input.takeRest();

    std::string line = noteLineText(slot);
    std::string edit = noteEditText(slot);
    fuzz::require(line.size() <= kNoteMaxLength, "a note line has 255 characters at most");
    fuzz::require(edit.size() <= 2 * kNoteMaxLength, "an edit text has a break per character");
    for (char c : line)
        fuzz::require(c > 0, "a note line holds 7-bit characters");

    // Storing any text leaves a terminated note that reads back the same after another edit.
    std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    storeNoteText(text, slot);
    std::size_t length = storedLength(slot);
    fuzz::require(length <= kNoteMaxLength, "a stored note is terminated within its slot");
    std::array<Byte, kNoteSlotSize> again = slot;
    storeNoteText(noteEditText(slot), again);
    fuzz::require(
        std::equal(slot.begin(), slot.begin() + std::ptrdiff_t(length) + 1, again.begin()),
        "a stored note survives editing unchanged");
    return 0;
}
