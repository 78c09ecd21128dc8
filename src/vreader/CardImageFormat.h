#pragma once
// Tells card images apart by their size: a raw PlayStation card (one or more 128 KB pages), a raw
// N64 pak, or a database file that wraps one of them behind its header and notes.
#include "platform/Bytes.h"
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ombrel::vreader {

enum class ReaderKind { PlayStation, N64 };

// Multi-page cards beyond this many pages are refused (the largest known card has 96).
inline constexpr std::size_t kMaxCardPages = 128;

struct CardImage {
    ReaderKind kind;
    std::vector<Byte> bytes; // the whole card, all pages
};

// The card held by a raw image or database file, or nothing when the size fits no format.
std::optional<CardImage> cardImageFromBytes(std::vector<Byte> bytes);
// The same for a file; on failure error says why.
std::optional<CardImage> cardImageFromFile(const std::string& path, std::string& error);
// The card held by several files, joined as the pages of one multi-page PlayStation card in the
// order given (each file a PlayStation image of one or more pages, or a .GME file). A single
// file may hold an N64 pak. On failure error says why.
std::optional<CardImage> cardImageFromFiles(const std::vector<std::string>& paths,
                                            std::string& error);

} // namespace ombrel::vreader
