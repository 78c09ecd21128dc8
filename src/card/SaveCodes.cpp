/*
 * Reads the game codes out of raw card bytes. A PlayStation directory frame gives its raw product
 * code field and, from its file name, a normalised product code and region; an N64 note-table
 * entry gives a game and a publisher code. Raw fields are first cut to the bytes really present
 * and turned into printable text, so short or odd input ends in shorter or empty strings. The
 * region names are looked up in the string table in a whole or a short form.
 */
#include "card/SaveCodes.h"
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>

namespace ombrel {

namespace {

constexpr Byte kFirstPrintable = 0x20;
constexpr Byte kLastPrintable = 0x7E;
// A product code: four letters, a hyphen, five digits.
constexpr std::size_t kProductLetters = 4;
constexpr std::size_t kProductDigits = 5;

// Clamps to the bytes that exist, because subspan beyond the end is undefined. A field that starts
// past the end comes back empty, and codeText then gives an empty string.
ConstBytes field(ConstBytes bytes, std::size_t offset, std::size_t size) {
    if (offset >= bytes.size())
        return {};
    return bytes.subspan(offset, std::min(size, bytes.size() - offset));
}

// The region's whole or short name; empty for none.
std::string_view regionText(Region region, bool shortName) {
    switch (region) {
    case Region::NorthAmerica:
        return str::text(shortName ? str::kRegionNorthAmericaShort : str::kRegionNorthAmerica);
    case Region::Europe:
        return str::text(shortName ? str::kRegionEuropeShort : str::kRegionEurope);
    case Region::Japan:
        return str::text(shortName ? str::kRegionJapanShort : str::kRegionJapan);
    case Region::Unknown:
        break;
    }
    return {};
}

} // namespace

std::string codeText(ConstBytes bytes) {
    std::string text;
    for (Byte b : bytes) {
        if (b == 0)
            break;
        // One character per byte, so later characters keep their position in the field even after
        // an unprintable one.
        text += b >= kFirstPrintable && b <= kLastPrintable ? char(b) : '?';
    }
    return text;
}

std::string productCodeOf(ConstBytes directoryFrame) {
    return codeText(field(directoryFrame, ps::kDirProductCodeOffset, ps::kDirProductCodeSize));
}

SaveGame gameOfDirectoryName(std::string_view name) {
    SaveGame game;
    // The casts to unsigned char matter: the cctype functions are undefined for negative char
    // values, and callers may pass a name that did not come through codeText.
    auto upper = [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); };
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    Region byCode = Region::Unknown;
    if (name.size() >= 2 && upper(name[0]) == 'B') {
        switch (upper(name[1])) {
        case 'I':
            byCode = Region::Japan;
            break;
        case 'A':
            byCode = Region::NorthAmerica;
            break;
        case 'E':
            byCode = Region::Europe;
            break;
        default:
            break;
        }
    }
    // The product code follows the region code; a name that leaves the region code out is read
    // from its start.
    for (std::size_t start : {std::size_t(2), std::size_t(0)}) {
        // Nine characters, four letters and five digits, are the least a product code takes; this
        // also keeps rest[4] below in range.
        if (name.size() < start + kProductLetters + kProductDigits)
            continue;
        std::string_view rest = name.substr(start);
        if (!std::all_of(rest.begin(), rest.begin() + kProductLetters, letter))
            continue;
        std::size_t at = kProductLetters;
        // A hyphen, or another character that is no digit, may stand between the two parts, or
        // none.
        if (!digit(rest[at]))
            ++at;
        // Checked again because a separator uses one more character: "SLUS-0059" has nine and
        // passes the first test, but needs ten here.
        if (rest.size() < at + kProductDigits ||
            !std::all_of(rest.begin() + std::ptrdiff_t(at),
                         rest.begin() + std::ptrdiff_t(at + kProductDigits), digit))
            continue;
        for (std::size_t i = 0; i < kProductLetters; ++i)
            game.product += upper(rest[i]);
        // The stored form has a hyphen whatever stood there: "BASLUS00594" and "baslus_00594" both
        // give "SLUS-00594".
        game.product += '-';
        game.product += rest.substr(at, kProductDigits);
        break;
    }
    // The third letter outranks the region code, so "BESLUS-00594" counts as North America. With
    // no product, or another third letter, the region code decides.
    switch (game.product.empty() ? '\0' : game.product[2]) {
    case 'U':
        game.region = Region::NorthAmerica;
        break;
    case 'E':
        game.region = Region::Europe;
        break;
    case 'P':
        game.region = Region::Japan;
        break;
    default:
        game.region = byCode;
        break;
    }
    return game;
}

SaveGame gameOfDirectoryFrame(ConstBytes directoryFrame) {
    return gameOfDirectoryName(
        codeText(field(directoryFrame, ps::kDirFileNameOffset, ps::kDirFileNameSize)));
}

std::string_view regionName(Region region) {
    return regionText(region, false);
}

std::string_view regionShortName(Region region) {
    return regionText(region, true);
}

SaveCodes saveCodesOf(ConstBytes directoryFrame) {
    return {productCodeOf(directoryFrame), gameOfDirectoryFrame(directoryFrame)};
}

NoteCodes noteCodesOf(ConstBytes noteTable, int entry) {
    // Tested before the cast to size_t, which would turn a negative entry into a huge offset.
    if (entry < 0 || entry >= n64::kMaxNotes)
        return {};
    const ConstBytes item =
        field(noteTable, std::size_t(entry) * n64::kNoteEntrySize, n64::kNoteEntrySize);
    return {codeText(field(item, n64::kNoteGameCodeOffset, n64::kNoteGameCodeSize)),
            codeText(field(item, n64::kNotePublisherOffset, n64::kNotePublisherSize))};
}

} // namespace ombrel
