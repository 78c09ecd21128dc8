/*
 * Decides what kind of card, pak or database a file is, and what kind an output name asks for.
 * detectImage goes by the exact size first, looks at the content where the size alone does not
 * settle it, and uses the extension only to break a tie or word a refusal. outputKind has no
 * content to look at and goes by the extension and the source's platform. Both return a Detection
 * whose text is filled only for the Unknown kind, with the reason.
 */
#include "convert/ImageKind.h"
#include "convert/ForeignLayouts.h"
#include "convert/PakShape.h"
#include "dbfile/DbLayout.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace ombrel::convert {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// names must be given in lower case and with the dot, since only the extension is converted:
// ".MPK" matches ".mpk".
bool oneOf(std::string_view extension, std::initializer_list<std::string_view> names) {
    std::string lower = lowerCase(extension);
    return std::find(names.begin(), names.end(), lower) != names.end();
}

bool isPsCard(ConstBytes card) {
    // The size is tested first, so the two magic bytes are read only when they exist.
    return card.size() == ps::kCardSize && card[0] == ps::kMagic0 && card[1] == ps::kMagic1;
}

// With the paks at offset 2048, slot 1 starts at 2048 + 32768 = 34816. The caller makes sure that
// all four slots fit.
ConstBytes pakAt(ConstBytes bytes, std::size_t offset, int slot) {
    return bytes.subspan(offset + std::size_t(slot) * n64::kPakSize, n64::kPakSize);
}

// One slot that looks like a pak is enough, so a file with unused or damaged slots is still
// recognised.
bool anyPak(ConstBytes bytes, std::size_t offset) {
    for (int slot = 0; slot < kPakSlots; ++slot)
        if (looksLikePak(pakAt(bytes, offset, slot)))
            return true;
    return false;
}

Detection unknown(std::string found) {
    return Detection{ImageKind::Unknown, std::move(found)};
}

std::string sizeText(std::size_t size) {
    return std::to_string(size);
}

} // namespace

bool holdsPlayStationCard(ImageKind kind) {
    return kind == ImageKind::GmeDatabase || kind == ImageKind::PsCard ||
           kind == ImageKind::PspCard;
}

bool isDatabase(ImageKind kind) {
    return kind == ImageKind::GmeDatabase || kind == ImageKind::N64Database;
}

std::string_view kindName(ImageKind kind) {
    switch (kind) {
    case ImageKind::GmeDatabase:
        return str::text(str::kKindGmeDatabase);
    case ImageKind::N64Database:
        return str::text(str::kKindN64Database);
    case ImageKind::PsCard:
        return str::text(str::kKindPsCard);
    case ImageKind::PspCard:
        return str::text(str::kKindPspCard);
    case ImageKind::Pak:
        return str::text(str::kKindPak);
    case ImageKind::FourPaks:
        return str::text(str::kKindFourPaks);
    case ImageKind::CombinedSave:
        return str::text(str::kKindCombinedSave);
    // Leaves the switch for the shared return, which also serves values outside the enumeration.
    case ImageKind::Unknown:
        break;
    }
    return str::text(str::kKindUnknown);
}

Detection detectImage(ConstBytes bytes, std::string_view extension) {
    switch (bytes.size()) {
    // The two database sizes are accepted without a look at the content. Contradictions inside
    // them are for checkDatabase to find.
    case db::gme::kFileSize:
        return {ImageKind::GmeDatabase, {}};
    case db::n64file::kFileSize:
        return {ImageKind::N64Database, {}};
    case kPspFileSize:
        // Both the magic and the header length in byte 4, which must be 128, have to match.
        if (std::equal(std::begin(kPspMagic), std::end(kPspMagic), bytes.begin()) &&
            bytes[kPspHeaderLengthOffset] == kPspHeaderSize)
            return {ImageKind::PspCard, {}};
        return unknown(std::string(str::text(str::kFoundNoPspHeader)));
    case ps::kCardSize: { // a PlayStation card and four paks have the same size
        bool card = isPsCard(bytes);
        bool paks = anyPak(bytes, 0);
        // Content can fit both readings, and only here does the extension decide: .mpk means four
        // paks, anything else a PlayStation card.
        if (card && paks)
            return {oneOf(extension, {".mpk"}) ? ImageKind::FourPaks : ImageKind::PsCard, {}};
        if (card)
            return {ImageKind::PsCard, {}};
        if (paks)
            return {ImageKind::FourPaks, {}};
        return unknown(std::string(str::text(str::kFoundNeitherCardNorPaks)));
    }
    case n64::kPakSize:
        if (looksLikePak(bytes))
            return {ImageKind::Pak, {}};
        return unknown(str::format(str::kFoundNoPak, sizeText(bytes.size())));
    case kCombinedSize:
        if (anyPak(bytes, kCombinedPaksOffset))
            return {ImageKind::CombinedSave, {}};
        return unknown(str::format(str::kFoundNoPak, sizeText(bytes.size())));
    default:
        break;
    }
    // No known size matched. The extension now only picks the message, so that a single save is
    // named as such.
    if (oneOf(extension, {".mcs", ".note"}))
        return unknown(str::format(str::kFoundSingleSave, sizeText(bytes.size())));
    return unknown(str::format(str::kFoundOddSize, sizeText(bytes.size())));
}

Detection outputKind(std::string_view extension, bool playStation, bool fourPaks) {
    const bool psName = oneOf(extension, {".mcr", ".mcd", ".mc", ".bin", ".ddf", ".vm1"});
    const bool pakName = oneOf(extension, {".mpk", ".pak"});
    // .srm is a PlayStation card for a PlayStation source, but is refused for an N64 one.
    const bool eitherName = oneOf(extension, {".srm"});
    // The two database names and .vmp are settled before the platform split, so the branches below
    // deal only with card and pak names.
    if (oneOf(extension, {".gme"}))
        return playStation ? Detection{ImageKind::GmeDatabase, {}}
                           : unknown(std::string(str::text(str::kOutputWrongPlatformN64)));
    if (oneOf(extension, {".n64"}))
        return playStation ? unknown(std::string(str::text(str::kOutputWrongPlatformPs)))
                           : Detection{ImageKind::N64Database, {}};
    if (oneOf(extension, {".vmp"}))
        return unknown(std::string(str::text(str::kOutputReadOnlyPsp)));
    if (playStation) {
        if (psName || eitherName)
            return {ImageKind::PsCard, {}};
        if (pakName)
            return unknown(std::string(str::text(str::kOutputWrongPlatformPs)));
    } else {
        // fourPaks matters only here and applies to .mpk and .pak alike.
        if (pakName)
            return {fourPaks ? ImageKind::FourPaks : ImageKind::Pak, {}};
        if (eitherName)
            return unknown(std::string(str::text(str::kOutputReadOnlyCombined)));
        if (psName)
            return unknown(std::string(str::text(str::kOutputWrongPlatformN64)));
    }
    // Reached when the extension is in none of the lists, an empty one included.
    return unknown(str::format(str::kOutputUnknownExtension, extension));
}

} // namespace ombrel::convert
