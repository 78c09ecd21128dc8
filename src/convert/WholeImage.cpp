/*
 * Converts in two steps: the raw card or pak is cut out of the input, then wrapped in whatever the
 * output kind needs around it. convertImage runs both steps after checking the slot and the
 * platform. The other functions neither report errors nor change their input; an empty vector from
 * heldImage is how a failed extraction reaches convertImage and becomes a refusal.
 */
#include "convert/WholeImage.h"
#include "convert/ForeignLayouts.h"
#include "dbfile/DbLayout.h"
#include "dbfile/GmeHeader.h"
#include "dbfile/N64FileCreate.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::convert {

namespace {

// Gives an empty vector rather than a shortened part when the range runs past the end, so a
// truncated file never yields half an image.
std::vector<Byte> slice(ConstBytes bytes, std::size_t offset, std::size_t size) {
    if (offset + size > bytes.size())
        return {};
    return {bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + size)};
}

bool validSlot(int pakSlot) {
    return pakSlot >= 1 && pakSlot <= kPakSlots;
}

std::size_t slotOffset(int pakSlot) {
    return std::size_t(pakSlot - 1) * n64::kPakSize;
}

} // namespace

// The slot matters only for the two kinds that hold four paks; slot 3 starts at 2 * 32,768 =
// 65,536 within the paks. Bytes after the image are ignored, so a longer file is accepted.
std::vector<Byte> heldImage(ConstBytes file, ImageKind kind, int pakSlot) {
    switch (kind) {
    case ImageKind::GmeDatabase:
        return slice(file, db::gme::kImageOffset, ps::kCardSize);
    case ImageKind::N64Database:
        return slice(file, db::n64file::kImageOffset, n64::kPakSize);
    case ImageKind::PsCard:
        return slice(file, 0, ps::kCardSize);
    case ImageKind::PspCard:
        return slice(file, kPspHeaderSize, ps::kCardSize);
    case ImageKind::Pak:
        return slice(file, 0, n64::kPakSize);
    case ImageKind::FourPaks:
        if (validSlot(pakSlot))
            return slice(file, slotOffset(pakSlot), n64::kPakSize);
        return {};
    case ImageKind::CombinedSave:
        if (validSlot(pakSlot))
            return slice(file, kCombinedPaksOffset + slotOffset(pakSlot), n64::kPakSize);
        return {};
    case ImageKind::Unknown:
        break;
    }
    return {};
}

// The caller's frameSize decides what is sampled: at k = 2, a card is read at bytes 256 and 264, a
// pak at 512 and 520. The same two offsets serve both platforms. Entries that a short image does
// not reach stay 0.
db::DatabaseHeaderBytes backupHeader(ConstBytes image, std::size_t frameSize) {
    db::gme::Mirror states{};
    db::gme::Mirror links{};
    for (std::size_t k = 0; k < states.size() && (k + 1) * frameSize <= image.size(); ++k) {
        states[k] = image[k * frameSize + ps::kDirStateOffset];
        links[k] = image[k * frameSize + ps::kDirLinkOffset];
    }
    return db::gme::gmeHeader(states, links);
}

std::vector<Byte> backupDatabase(ConstBytes image, bool playStation) {
    const std::size_t imageOffset = playStation ? db::gme::kImageOffset : db::n64file::kImageOffset;
    const std::size_t frameSize = playStation ? ps::kFrameSize : n64::kPageSize;
    // Everything before the image starts as zeros and only the header is written over it, which is
    // what leaves the notes empty.
    std::vector<Byte> file(imageOffset, 0);
    db::DatabaseHeaderBytes header = backupHeader(image, frameSize);
    std::copy(header.begin(), header.end(), file.begin());
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// The slot passed here has no effect, as an N64 database holds a single pak.
std::vector<Byte> newPakImage() {
    return heldImage(newN64FileImage(), ImageKind::N64Database, 1);
}

// The pak must be exactly kPakSize long, or the slots after it would shift. The slot must be 1 to
// 4, since with another number no turn of the loop would place the pak; convertImage checks this
// before calling.
std::vector<Byte> fourPaks(ConstBytes pak, int pakSlot) {
    std::vector<Byte> file;
    file.reserve(kFourPakSize);
    const std::vector<Byte> empty = newPakImage();
    for (int slot = 1; slot <= kPakSlots; ++slot) {
        ConstBytes source = slot == pakSlot ? pak : ConstBytes(empty);
        file.insert(file.end(), source.begin(), source.end());
    }
    return file;
}

Conversion convertImage(ConstBytes input, ImageKind from, ImageKind to, int pakSlot) {
    // The slot is checked for every kind, so callers must pass 1 to 4 even when converting a
    // single card.
    if (!validSlot(pakSlot))
        return {{}, std::string(str::text(str::kPakSlotRange))};
    // Past this point input and output are of one platform, so the image already has the size the
    // output needs and no case below checks it.
    if (holdsPlayStationCard(from) != holdsPlayStationCard(to))
        return {{},
                std::string(str::text(holdsPlayStationCard(from) ? str::kOutputWrongPlatformPs
                                                                 : str::kOutputWrongPlatformN64))};
    const std::vector<Byte> image = heldImage(input, from, pakSlot);
    // Reached for an Unknown input and also for a file too short for the kind it was given as.
    if (image.empty())
        return {{}, std::string(str::text(str::kKindUnknown))};
    switch (to) {
    case ImageKind::GmeDatabase:
        return {backupDatabase(image, true), {}};
    case ImageKind::N64Database:
        return {backupDatabase(image, false), {}};
    case ImageKind::PsCard:
    case ImageKind::Pak:
        return {image, {}};
    case ImageKind::FourPaks:
        return {fourPaks(image, pakSlot), {}};
    // The kinds that can only be read are refused with their own messages, so the user learns that
    // the format was recognised.
    case ImageKind::PspCard:
        return {{}, std::string(str::text(str::kOutputReadOnlyPsp))};
    case ImageKind::CombinedSave:
        return {{}, std::string(str::text(str::kOutputReadOnlyCombined))};
    case ImageKind::Unknown:
        break;
    }
    return {{}, std::string(str::text(str::kKindUnknown))};
}

} // namespace ombrel::convert
