#include "card/NoteName.h"
#include "card/PakInode.h"
#include "card/PakTables.h"

namespace ombrel {

namespace {

constexpr Byte kDigitFirst = 0x10;  // '0'
constexpr Byte kLetterFirst = 0x1A; // 'A'

bool isNameCode(Byte code) {
    return code >= n64::kNameCharFirst && code <= n64::kNameCharLast;
}

char nameChar(Byte code) {
    if (code < kDigitFirst)
        return ' ';
    // Digits are 0x10..0x19 and letters 0x1A..0x33, so 0x1C gives 'A' + 2 = 'C'.
    if (code < kLetterFirst)
        return char('0' + (code - kDigitFirst));
    return char('A' + (code - kLetterFirst));
}

// The name runs over every name code from its start, past the 16 bytes of the field if need
// be; it is only a name when a 0 byte ends it.
NoteName decodeName(ConstBytes noteTable, std::size_t start) {
    std::size_t end = start;
    while (end < noteTable.size() && isNameCode(noteTable[end]))
        ++end;
    // The size test comes first so that the byte at end is read only inside the table.
    if (end == noteTable.size() || noteTable[end] != 0)
        return {{}, false};
    NoteName name;
    for (std::size_t i = start; i < end; ++i)
        name.text += nameChar(noteTable[i]);
    return name;
}

} // namespace

NoteName DecodeNoteName(ConstBytes noteTable, int startPage) {
    // Unused entries hold start page 0; without this test, asking for page 0 would match one of
    // them.
    if (!isPakDataPage(startPage))
        return {};
    for (std::size_t entry = 0; entry + n64::kNoteEntrySize <= noteTable.size();
         entry += n64::kNoteEntrySize) {
        if (noteTable[entry + n64::kNoteStartPageOffset] == startPage)
            return decodeName(noteTable, entry + n64::kNoteNameOffset);
    }
    return {};
}

NoteName decodeEntryName(ConstBytes noteTable, int entry) {
    const std::size_t at = std::size_t(entry) * n64::kNoteEntrySize;
    // The sign test is needed: for entry -1, at + 32 wraps round to 0 and would pass the size
    // test.
    if (entry < 0 || at + n64::kNoteEntrySize > noteTable.size())
        return {};
    return decodeName(noteTable, at + n64::kNoteNameOffset);
}

NoteName DecodeNoteName(FrameSource& pak, int startPage) {
    NoteTableBytes noteTable{};
    // A page that cannot be read stays zeros: the name comes from what was read.
    [[maybe_unused]] const bool complete = readNoteTable(pak, noteTable);
    return DecodeNoteName(noteTable, startPage);
}

} // namespace ombrel
