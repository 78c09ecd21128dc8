/*
 * Turns raw bytes, one file or a list of files into a CardImage, deciding by size alone; the
 * contents are not looked at. The entry points build on each other: the list version calls the
 * file version for a path at a time, and that one checks the size, reads the bytes and hands them
 * on to be classified. A failure comes back as an empty optional, with the reason in error where
 * there is one.
 */
#include "vreader/CardImageFormat.h"
#include "dbfile/DbLayout.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace ombrel::vreader {

namespace {

// The range is not checked, so from must not exceed the size; the callers match the exact file
// size first.
std::vector<Byte> tail(std::vector<Byte>& bytes, std::size_t from) {
    return std::vector<Byte>(bytes.begin() + std::ptrdiff_t(from), bytes.end());
}

} // namespace

std::optional<CardImage> cardImageFromBytes(std::vector<Byte> bytes) {
    const std::size_t size = bytes.size();
    if (size == db::gme::kFileSize)
        return CardImage{ReaderKind::PlayStation, tail(bytes, db::gme::kImageOffset)};
    if (size == db::n64file::kFileSize)
        return CardImage{ReaderKind::N64, tail(bytes, db::n64file::kImageOffset)};
    if (size == n64::kPakSize)
        return CardImage{ReaderKind::N64, std::move(bytes)};
    // Only whole pages pass: 262144 bytes is 2 pages, while 200000 leaves a remainder. Zero needs
    // its own test because its remainder is 0 too.
    if (size != 0 && size % ps::kCardSize == 0 && size / ps::kCardSize <= kMaxCardPages)
        return CardImage{ReaderKind::PlayStation, std::move(bytes)};
    return std::nullopt;
}

std::optional<CardImage> cardImageFromFile(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return std::nullopt;
    }
    // Bounds the allocation below before anything is read.
    if (size > kMaxCardPages * ps::kCardSize) {
        error = path + ": too large for a card image";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<Byte> bytes(size);
    // Also catches a failed open, since reading from a failed stream fails, and a file that has
    // become shorter than the size taken above.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    auto image = cardImageFromBytes(std::move(bytes));
    if (!image)
        error = path + ": size fits no card image or database file";
    return image;
}

std::optional<CardImage> cardImageFromFiles(const std::vector<std::string>& paths,
                                            std::string& error) {
    // Returning early lets a lone N64 pak through; the loop below refuses that kind.
    if (paths.size() == 1)
        return cardImageFromFile(paths.front(), error);
    CardImage joined{ReaderKind::PlayStation, {}};
    for (const std::string& path : paths) {
        std::optional<CardImage> card = cardImageFromFile(path, error);
        if (!card)
            return std::nullopt;
        if (card->kind != ReaderKind::PlayStation) {
            error = path + ": an N64 pak cannot be a page of a multi-page card";
            return std::nullopt;
        }
        // Checked before the bytes are appended: 100 pages joined with 29 more would make 129,
        // over the limit of 128.
        if ((joined.bytes.size() + card->bytes.size()) / ps::kCardSize > kMaxCardPages) {
            error = "more than " + std::to_string(kMaxCardPages) + " pages";
            return std::nullopt;
        }
        joined.bytes.insert(joined.bytes.end(), card->bytes.begin(), card->bytes.end());
    }
    // Reached with an empty list of paths.
    if (joined.bytes.empty()) {
        error = "no card image given";
        return std::nullopt;
    }
    return joined;
}

} // namespace ombrel::vreader
