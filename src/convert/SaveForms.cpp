/*
 * Converts single-save files between the forms other programs use and the .mcs or .note form used
 * inside. Reading tells the form by file size and marks, then either keeps the bytes or builds the
 * missing directory part from the file's header or its name; a file that fits nothing gets a
 * refusal that says what it seems to be. Writing goes the other way, with the form chosen by the
 * output name's extension. Raw forms carry no directory part, so the file name has to carry it,
 * and rawSaveFileName makes names that the reader can take apart again.
 */
#include "convert/SaveForms.h"
#include "card/PsDirectory.h"
#include "convert/ForeignLayouts.h"
#include "res/SaveFormTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>

namespace ombrel::convert {

namespace {

constexpr Byte kS = 'S';
constexpr Byte kC = 'C';

// A whole card behind a 256-byte header, as one magazine's discs carry them.
constexpr std::size_t kHeaderedCardHeader = 256;

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view lastPart(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

// Lower case, with its dot: "dir/SAVE.MCS" gives ".mcs". A name whose only dot comes first, such
// as ".mcs", has no extension, and stemOf then returns it whole.
std::string extensionOf(std::string_view fileName) {
    const std::string_view name = lastPart(fileName);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? std::string() : lower(name.substr(dot));
}

// Only the last dot counts: "dir/a.b.mcs" gives "a.b". The result is a view into the caller's
// text.
std::string_view stemOf(std::string_view fileName) {
    const std::string_view name = lastPart(fileName);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool oneOf(const std::string& extension, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), extension) != names.end();
}

// The size test comes first, so a short file answers false and is not read past its end.
bool scAt(ConstBytes file, std::size_t offset) {
    return file.size() >= offset + 2 && file[offset] == kS && file[offset + 1] == kC;
}

// The number of blocks after a header of this size, when the rest is 1..15 whole blocks.
std::optional<std::size_t> blocksAfter(ConstBytes file, std::size_t header) {
    // The comparison also keeps the unsigned subtraction from wrapping round on a file shorter
    // than the header. A file of just the header is no save, so a result is at least 1: 8,320
    // bytes behind a 128-byte header give 1.
    if (file.size() <= header || (file.size() - header) % ps::kBlockSize != 0)
        return std::nullopt;
    const std::size_t blocks = (file.size() - header) / ps::kBlockSize;
    if (blocks > std::size_t(ps::kSaveBlockCount))
        return std::nullopt;
    return blocks;
}

std::optional<std::size_t> pagesAfter(ConstBytes file, std::size_t header) {
    // The same rules as blocksAfter, with 256-byte pages and the pak's 123 data pages (5..127) as
    // the limit.
    if (file.size() <= header || (file.size() - header) % n64::kPageSize != 0)
        return std::nullopt;
    const std::size_t pages = (file.size() - header) / n64::kPageSize;
    if (pages > std::size_t(n64::kDataPageCount))
        return std::nullopt;
    return pages;
}

std::string sizeText(ConstBytes file) {
    return std::to_string(file.size());
}

SaveFileReading refused(std::string why) {
    SaveFileReading reading;
    reading.refusal = std::move(why);
    return reading;
}

SaveFileReading withoutSc(ConstBytes file, SaveFileForm form, std::size_t offset) {
    return refused(str::format(str::kFormWithoutSc,
                               {sizeText(file), saveFormName(form), std::to_string(offset)}));
}

// A .mcs made of a save's blocks and the directory name that goes with them.
SaveFileReading asMcs(SaveFileForm form, ConstBytes blocks, ConstBytes name) {
    // The frame describes a save standing alone: state "first block", the full size in bytes
    // (24,576 for three blocks) and no link. Even a longer save gets no link, as its blocks simply
    // follow in chain order.
    SaveFileReading reading;
    reading.form = form;
    reading.save.assign(kMcsHeaderSize, 0);
    Byte* frame = reading.save.data();
    frame[ps::kDirStateOffset] = ps::kFirstBlock;
    writeLe32(frame + ps::kDirSaveSizeOffset, std::uint32_t(blocks.size()));
    frame[ps::kDirLinkOffset] = ps::kNoLink;
    frame[ps::kDirLinkHighOffset] = ps::kNoLink;
    // The name ends at its first NUL or after 20 characters. Bytes behind the NUL are left out, so
    // the rest of the frame's name field stays zero.
    const std::size_t length = std::min<std::size_t>(
        std::find(name.begin(), name.end(), Byte(0)) - name.begin(), ps::kDirFileNameSize);
    std::copy_n(name.begin(), length, frame + ps::kDirFileNameOffset);
    // Sealed once the fields are final, and before the blocks are appended: frame points into
    // reading.save, and the insert may move that memory.
    ps::sealDirectoryFrame(std::span<Byte, ps::kFrameSize>(frame, ps::kFrameSize));
    reading.save.insert(reading.save.end(), blocks.begin(), blocks.end());
    return reading;
}

// --- The PS3's .PSV ----------------------------------------------------------------------------

constexpr Byte kPsvMagic[] = {0x00, 0x56, 0x53, 0x50};
// The offsets below all lie inside this 132-byte header, the last being the 20-byte name at
// 100..119. A one-block file is 132 + 8,192 = 8,324 bytes.
constexpr std::size_t kPsvHeaderSize = 0x84;
constexpr std::size_t kPsvKindOffset = 0x38;
constexpr std::size_t kPsvKindVersionOffset = 0x3C;
// Kind and version are judged as a pair: 0x14 with 1 is a PlayStation save, 0x2C with 2 a PS2
// save, and any other pair is refused with both numbers.
constexpr std::uint32_t kPsvPsKind = 0x14;
constexpr std::uint32_t kPsvPsVersion = 1;
constexpr std::uint32_t kPsvPs2Kind = 0x2C;
constexpr std::uint32_t kPsvPs2Version = 2;
constexpr std::size_t kPsvSaveSizeOffset = 0x40;
constexpr std::size_t kPsvNameOffset = 0x64;

// Asks for a whole header besides the magic, and readPsv relies on that when it reads at fixed
// offsets.
bool hasPsvMagic(ConstBytes file) {
    return file.size() >= kPsvHeaderSize &&
           std::equal(std::begin(kPsvMagic), std::end(kPsvMagic), file.begin());
}

SaveFileReading readPsv(ConstBytes file) {
    const std::uint32_t kind = readLe32(file.data() + kPsvKindOffset);
    const std::uint32_t version = readLe32(file.data() + kPsvKindVersionOffset);
    if (kind == kPsvPs2Kind && version == kPsvPs2Version)
        return refused(std::string(str::text(str::kPs2Psv)));
    if (kind != kPsvPsKind || version != kPsvPsVersion)
        return refused(
            str::format(str::kPsvNeitherPlatform, {std::to_string(kind), std::to_string(version)}));
    const std::optional<std::size_t> blocks = blocksAfter(file, kPsvHeaderSize);
    const std::uint32_t saveSize = readLe32(file.data() + kPsvSaveSizeOffset);
    // The size the header states must agree with the bytes that follow it: two blocks need 16,384
    // in both. A cut or padded file is refused here.
    if (!blocks || *blocks == 0 || saveSize != *blocks * ps::kBlockSize)
        return refused(
            str::format(str::kPsvSizeWrong,
                        {std::to_string(saveSize), std::to_string(file.size() - kPsvHeaderSize)}));
    return asMcs(SaveFileForm::Psv, file.subspan(kPsvHeaderSize),
                 file.subspan(kPsvNameOffset, ps::kDirFileNameSize));
}

// The devices' name field: a directory name of printable ASCII, NUL-ended within its 21 bytes.
bool holdsDeviceName(ConstBytes file) {
    // The caller has already made sure that the 54-byte header is there, so taking 21 bytes is
    // within the file.
    const ConstBytes field = file.first(kDeviceNameSize);
    const auto end = std::find(field.begin(), field.end(), Byte(0));
    // An end at the start means an empty name, an end at the field's end means no NUL was found;
    // neither counts as a name.
    return end != field.begin() && end != field.end() &&
           std::all_of(field.begin(), end, [](Byte b) { return b >= 0x20 && b <= 0x7E; });
}

// --- Raw saves: what the bytes lack is in the file name ---------------------------------------

constexpr Byte kFirstPrintable = 0x20;
constexpr Byte kLastPrintable = 0x7E;

// True for an empty text, so readRawBlocks tests for that separately.
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return Byte(c) >= kFirstPrintable && Byte(c) <= kLastPrintable;
    });
}

SaveFileReading readRawBlocks(ConstBytes file, std::string_view fileName) {
    const std::string_view stem = stemOf(fileName);
    if (stem.empty() || !printable(stem))
        return refused(str::format(str::kRawNameUnusable, std::string(lastPart(fileName))));
    // The stem stands in for the directory name: "BASLUS-00594GAME.bin" gives "BASLUS-00594GAME".
    // Characters past the 20th are dropped without a refusal.
    const std::string_view name = stem.substr(0, ps::kDirFileNameSize);
    return asMcs(SaveFileForm::RawBlocks, file,
                 ConstBytes(reinterpret_cast<const Byte*>(name.data()), name.size()));
}

bool isCodeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isSeparator(char c) {
    return c == '-' || c == '_' || c == ' ' || c == '.';
}

// The codes of the pak's own character set for a blank, "0" and "A"; digits and letters follow on
// from their first code.
constexpr Byte kNameBlank = 0x0F;
constexpr Byte kNameDigitFirst = 0x10;
constexpr Byte kNameLetterFirst = 0x1A;

// "7" becomes 0x17, and "b" becomes 0x1B like "B". Every character but an ASCII letter or digit
// becomes a blank.
Byte nameCode(char c) {
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= '0' && u <= '9')
        return Byte(kNameDigitFirst + (u - '0'));
    if (u >= 'A' && u <= 'Z')
        return Byte(kNameLetterFirst + (u - 'A'));
    return kNameBlank;
}

// Raw pages named CODE-PU-NAME (CODE the four-character game code, PU the publisher code; the
// separators may be "-", "_", " " or "." or left out, and the name may be left out).
SaveFileReading readRawPages(ConstBytes file, std::string_view fileName) {
    const std::string_view stem = stemOf(fileName);
    std::size_t at = 0;
    // Takes the next count letters or digits and steps over one separator if there is one. In
    // "NSME-01-MARIO" the game code moves at to 5 and the publisher code to 8, leaving "MARIO";
    // "NSME01MARIO" gives the same three parts.
    auto codes = [&](std::size_t count) -> std::optional<std::string_view> {
        if (at + count > stem.size() ||
            !std::all_of(stem.begin() + std::ptrdiff_t(at),
                         stem.begin() + std::ptrdiff_t(at + count), isCodeChar))
            return std::nullopt;
        std::string_view part = stem.substr(at, count);
        at += count;
        if (at < stem.size() && isSeparator(stem[at]))
            ++at;
        return part;
    };
    const std::optional<std::string_view> game = codes(n64::kNoteGameCodeSize);
    // Tried only when the game code was found, since each call starts where the one before it
    // stopped.
    const std::optional<std::string_view> publisher =
        game ? codes(n64::kNotePublisherSize) : std::nullopt;
    if (!game || !publisher)
        return refused(str::format(str::kRawPagesNeedCodes, std::string(lastPart(fileName))));
    SaveFileReading reading;
    reading.form = SaveFileForm::RawPages;
    reading.playStation = false;
    reading.save.assign(kNoteFileHeaderSize, 0);
    std::copy(game->begin(), game->end(), reading.save.begin() + n64::kNoteGameCodeOffset);
    std::copy(publisher->begin(), publisher->end(),
              reading.save.begin() + n64::kNotePublisherOffset);
    // These two bytes make the result a .note that readSaveFile would recognise.
    std::copy(std::begin(kNoteFileMark), std::end(kNoteFileMark),
              reading.save.begin() + kNoteFileMarkOffset);
    // One byte less than the field, so at least one zero ends the name. at never passes the stem's
    // length, so substr cannot throw; with no name left the field stays all zero.
    const std::string_view name = stem.substr(at).substr(0, n64::kNoteNameSize - 1);
    std::transform(name.begin(), name.end(), reading.save.begin() + n64::kNoteNameOffset, nameCode);
    reading.save.insert(reading.save.end(), file.begin(), file.end());
    return reading;
}

// Undoes nameCode for digits and capital letters; any other code becomes a space, so punctuation
// in a note's name is lost in the file name.
char nameChar(Byte code) {
    if (code >= kNameDigitFirst && code < kNameDigitFirst + 10)
        return char('0' + (code - kNameDigitFirst));
    if (code >= kNameLetterFirst && code < kNameLetterFirst + 26)
        return char('A' + (code - kNameLetterFirst));
    return ' ';
}

// The characters up to the first zero, with any that is not printable or that separates folders
// as "_".
std::string fileNamePart(ConstBytes bytes) {
    std::string text;
    for (const Byte b : bytes) {
        if (b == 0)
            break;
        // A folder separator in a save's name would otherwise put the file in another folder.
        const bool fits = b >= kFirstPrintable && b <= kLastPrintable && b != '/' && b != '\\';
        text += fits ? char(b) : '_';
    }
    return text;
}

// --- What a file that is no save is instead ---------------------------------------------------

SaveFileReading notASave(ConstBytes file, std::string_view fileName, bool playStation) {
    const std::size_t size = file.size();
    // 8,388,608 bytes without error correction, 8,650,752 with it. Size alone decides.
    if (size == kPs2CardSize || size == kPs2CardWithEccSize)
        return refused(str::format(str::kPs2Card, sizeText(file)));
    // The size is compared first, which makes reading the two bytes at 256 valid. Such a file has
    // 131,328 bytes.
    if (size == kHeaderedCardHeader + ps::kCardSize && file[kHeaderedCardHeader] == ps::kMagic0 &&
        file[kHeaderedCardHeader + 1] == ps::kMagic1)
        return refused(str::format(str::kHeaderedCard, sizeText(file)));
    // Last resort before the plain refusal: a file that is a whole card, pak or database is named
    // as such, so the user learns why it was not taken.
    const Detection image = detectImage(file, extensionOf(fileName));
    if (image.kind != ImageKind::Unknown)
        return refused(
            str::format(str::kWholeImageNotSave, {sizeText(file), kindName(image.kind)}));
    return refused(str::format(playStation ? str::kNotAPsSave : str::kNotANote, sizeText(file)));
}

} // namespace

std::string_view saveFormName(SaveFileForm form) {
    switch (form) {
    case SaveFileForm::Mcs:
        return str::text(str::kFormMcs);
    case SaveFileForm::Device:
        return str::text(str::kFormDevice);
    case SaveFileForm::RawBlocks:
        return str::text(str::kFormRawBlocks);
    case SaveFileForm::Psv:
        return str::text(str::kFormPsv);
    case SaveFileForm::Note:
        return str::text(str::kFormNote);
    case SaveFileForm::RawPages:
        return str::text(str::kFormRawPages);
    case SaveFileForm::None:
        break;
    }
    // Reached for None and for a value outside the enum.
    return str::text(str::kKindUnknown);
}

// The header sizes (132, 128, 54 and 32 bytes) all differ and are below 256, and blocks are whole
// multiples of 256, so no file size fits two forms that have a header. Raw blocks and raw pages do
// overlap: 8,192 bytes are one block or 32 pages. They are tried last.
SaveFileReading readSaveFile(ConstBytes file, std::string_view fileName, bool playStation) {
    // The forms with a header of their own, each told by its header's size and marks.
    if (hasPsvMagic(file))
        return readPsv(file);
    // Some games' first blocks do not begin "SC": a .mcs is taken on either of its marks, the
    // devices' form on its "SC" or its name.
    if (blocksAfter(file, kMcsHeaderSize)) {
        // Refused only when both marks are absent; either one is enough.
        if (!scAt(file, kMcsHeaderSize) && file[ps::kDirStateOffset] != ps::kFirstBlock)
            return refused(
                str::format(str::kMcsWithoutFirstState, {sizeText(file), std::to_string(file[0])}));
        SaveFileReading reading;
        reading.form = SaveFileForm::Mcs;
        // Kept byte for byte: the directory frame's checksum is not looked at here.
        reading.save.assign(file.begin(), file.end());
        return reading;
    }
    if (blocksAfter(file, kDeviceHeaderSize)) {
        if (!scAt(file, kDeviceHeaderSize) && !holdsDeviceName(file))
            return withoutSc(file, SaveFileForm::Device, kDeviceHeaderSize);
        return asMcs(SaveFileForm::Device, file.subspan(kDeviceHeaderSize),
                     file.first(kDeviceNameSize));
    }
    // A file of fitting size without the mark falls through, and since its size fits no raw form
    // it ends in notASave.
    if (pagesAfter(file, kNoteFileHeaderSize) &&
        std::equal(std::begin(kNoteFileMark), std::end(kNoteFileMark),
                   file.begin() + kNoteFileMarkOffset)) {
        SaveFileReading reading;
        reading.form = SaveFileForm::Note;
        reading.playStation = false;
        reading.save.assign(file.begin(), file.end());
        return reading;
    }
    // Raw blocks and raw pages carry no mark but the "SC" of a first block; where both sizes
    // hold, the target's platform decides: raw pages are only taken for a pak.
    if (!playStation && pagesAfter(file, 0))
        return readRawPages(file, fileName);
    // A pak target can still get here when the file has more than 123 pages: 32,768 bytes are 128
    // pages, too many for a note, but four blocks if they begin "SC".
    if (blocksAfter(file, 0) && scAt(file, 0))
        return readRawBlocks(file, fileName);
    // Whole blocks without "SC" get a refusal that names the missing mark, which says more than
    // the general one.
    if (playStation && blocksAfter(file, 0))
        return withoutSc(file, SaveFileForm::RawBlocks, 0);
    return notASave(file, fileName, playStation);
}

std::string rawSaveFileName(ConstBytes save, bool playStation) {
    if (playStation) {
        // Takes a save in .mcs or .note form; one too short for its header gives an empty name.
        if (save.size() < kMcsHeaderSize)
            return {};
        return fileNamePart(save.subspan(ps::kDirFileNameOffset, ps::kDirFileNameSize));
    }
    if (save.size() < kNoteFileHeaderSize)
        return {};
    const std::string game = fileNamePart(save.subspan(n64::kNoteGameCodeOffset, n64::kNoteGameCodeSize));
    const std::string publisher =
        fileNamePart(save.subspan(n64::kNotePublisherOffset, n64::kNotePublisherSize));
    // The codes are read back only as letters and digits.
    const auto codeLike = [](const std::string& code, std::size_t size) {
        return code.size() == size && std::all_of(code.begin(), code.end(), isCodeChar);
    };
    // readRawPages could not find its codes in a name without them, so there is no name to offer
    // and the result is empty.
    if (!codeLike(game, n64::kNoteGameCodeSize) || !codeLike(publisher, n64::kNotePublisherSize))
        return {};
    std::string name;
    for (const Byte code : save.subspan(n64::kNoteNameOffset, n64::kNoteNameSize)) {
        if (code == 0)
            break;
        name += nameChar(code);
    }
    // Blanks at the end carry nothing. Game NSME, publisher 01 and name MARIO give
    // "NSME-01-MARIO"; with no name left it is "NSME-01", which the reader accepts as well.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return game + "-" + publisher + (name.empty() ? "" : "-" + name);
}

// None means that nothing is written under this name. Extensions of whole images and of the other
// platform's saves are turned away, so a single save does not end up in a file that its name
// declares to be something else.
SaveFileForm writtenFormFor(std::string_view fileName, bool playStation) {
    const std::string extension = extensionOf(fileName);
    const bool psSaveName =
        oneOf(extension, {".mcs", ".ps1", ".psx", ".mcb", ".mcx", ".pda", ".psv"});
    const bool wholeName = oneOf(
        extension, {".gme", ".n64", ".mcr", ".mcd", ".mc", ".ddf", ".vm1", ".vmp", ".mpk", ".pak"});
    if (wholeName || extension == ".psv")
        return SaveFileForm::None;
    if (!playStation) {
        if (psSaveName)
            return SaveFileForm::None;
        // Any other extension, or none at all, means raw pages.
        return extension == ".note" ? SaveFileForm::Note : SaveFileForm::RawPages;
    }
    if (extension == ".note")
        return SaveFileForm::None;
    if (oneOf(extension, {".mcs", ".ps1"}))
        return SaveFileForm::Mcs;
    if (oneOf(extension, {".psx", ".mcb", ".mcx", ".pda"}))
        return SaveFileForm::Device;
    // A raw save is usually named by its directory name alone, so a missing or unknown extension
    // has to be accepted here.
    return SaveFileForm::RawBlocks;
}

// The save must come in .mcs form for GmeDatabase and in .note form for any other kind; the header
// size used to cut it follows from that.
SaveFileWriting writeSaveFile(ConstBytes save, ImageKind kind, std::string_view fileName) {
    const bool playStation = kind == ImageKind::GmeDatabase;
    const std::size_t header = playStation ? kMcsHeaderSize : kNoteFileHeaderSize;
    if (save.size() < header)
        return {{}, std::string(str::text(str::kKindUnknown))};
    ConstBytes body = save.subspan(header);
    switch (writtenFormFor(fileName, playStation)) {
    case SaveFileForm::Mcs:
    case SaveFileForm::Note:
        return {{save.begin(), save.end()}, {}};
    case SaveFileForm::RawBlocks:
    case SaveFileForm::RawPages:
        // The directory part is left out, so the file can be read back in full only if its name
        // carries what rawSaveFileName would give.
        return {{body.begin(), body.end()}, {}};
    case SaveFileForm::Device: {
        // Starts as 54 zeros; the title in bytes 21..53 is left that way.
        std::vector<Byte> bytes(kDeviceHeaderSize, 0);
        // The directory name fills at most 20 of the name field's 21 bytes: its NUL end stays.
        ConstBytes name = save.subspan(ps::kDirFileNameOffset, ps::kDirFileNameSize);
        std::copy(name.begin(), name.end(), bytes.begin());
        bytes.insert(bytes.end(), body.begin(), body.end());
        return {std::move(bytes), {}};
    }
    case SaveFileForm::Psv:
    case SaveFileForm::None:
        break;
    }
    // Psv and None come here with no bytes. writtenFormFor gave None for this name, so nameRefusal
    // has a text to return.
    return {{}, nameRefusal(fileName, playStation)};
}

// Empty when the name can be written. It asks writtenFormFor as writeSaveFile does, so a check
// made beforehand agrees with the writing itself.
std::string nameRefusal(std::string_view fileName, bool playStation) {
    if (writtenFormFor(fileName, playStation) != SaveFileForm::None)
        return {};
    const std::string extension = extensionOf(fileName);
    // These two get texts of their own because such files can be read but not written, unlike the
    // names covered by the general message below.
    if (extension == ".psv")
        return std::string(str::text(str::kPsvReadOnly));
    if (extension == ".vmp")
        return std::string(str::text(str::kOutputReadOnlyPsp));
    return str::format(playStation ? str::kNoPsSaveName : str::kNoNoteName, extension);
}

} // namespace ombrel::convert
