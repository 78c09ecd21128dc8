#include "dbfile/NoteSlot.h"

namespace ombrel::db {
namespace {

constexpr Byte kCharacterBits = 0x7F;
constexpr Byte kUtf8ContinuationMask = 0xC0;
constexpr Byte kUtf8Continuation = 0x80;
constexpr char kUnstorable = '?';

// Calls emit(character, lineEnd) for each stored character up to the terminator. A character
// that masks to 0 comes as 0: it is not shown, but its line break is.
template <typename Emit> void forEachCharacter(NoteSlotView slot, Emit emit) {
    for (std::size_t i = 0; i < kNoteMaxLength && slot[i] != 0; ++i)
        emit(char(slot[i] & kCharacterBits), (slot[i] & kLineEndBit) != 0);
}

} // namespace

std::string noteLineText(NoteSlotView slot) {
    std::string text;
    forEachCharacter(slot, [&](char c, bool) {
        if (c != 0)
            text.push_back(c);
    });
    return text;
}

std::string noteEditText(NoteSlotView slot) {
    std::string text;
    forEachCharacter(slot, [&](char c, bool lineEnd) {
        if (c != 0)
            text.push_back(c);
        if (lineEnd)
            text.push_back('\n');
    });
    return text;
}

void storeNoteText(std::string_view text, NoteSlotSpan slot) {
    std::size_t length = 0;
    for (char c : text) {
        Byte b = Byte(c);
        if (c == '\r' || c == 0 || (b & kUtf8ContinuationMask) == kUtf8Continuation)
            continue;
        if (c == '\n') {
            if (length > 0)
                slot[length - 1] |= kLineEndBit;
            continue;
        }
        if (length == kNoteMaxLength)
            break;
        slot[length++] = b > kCharacterBits ? Byte(kUnstorable) : b;
    }
    slot[length] = 0;
}

} // namespace ombrel::db
