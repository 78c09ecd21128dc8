#pragma once
// Cards, paks and database files for the conversion, single-save and check tests, built from
// the layouts with literal offsets.
#include "platform/Bytes.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace ombrel::test::conv {

using Image = std::vector<Byte>;

using Notes = std::initializer_list<std::pair<int, std::string>>;

// A database file as a backup writes it: the header with byte 0 of frames 0..15 and byte 8 of
// frames 1..15, the given notes in a zeroed notes area, then the image at imageAt.
inline Image backupFile(const Image& image, std::size_t frameSize, std::size_t imageAt,
                        Notes notes) {
    Image file(imageAt, 0);
    std::memcpy(file.data(), "123-456-STD", 11);
    file[18] = 0x01;
    file[20] = 0x01;
    for (std::size_t k = 0; k < 16; ++k)
        file[21 + k] = image[frameSize * k];
    for (std::size_t k = 1; k < 16; ++k)
        file[37 + k] = image[frameSize * k + 8];
    for (auto& [slot, text] : notes)
        std::memcpy(file.data() + 64 + 256 * slot, text.data(), text.size());
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// --- PlayStation card: 1,024 frames of 128 bytes, block b at frame 64b --------------------------

inline Byte* psFrame(Image& card, int frame) {
    return card.data() + 128 * frame;
}

inline void sealPsFrame(Byte* frame) {
    Byte x = 0;
    for (int i = 0; i < 127; ++i)
        x ^= frame[i];
    frame[127] = x;
}

inline void setPsDirectory(Image& card, int block, Byte state, Byte link) {
    Byte* d = psFrame(card, block);
    d[0] = state;
    d[8] = link;
    d[9] = link == 0xFF ? 0xFF : 0x00;
    sealPsFrame(d);
}

inline Image psCard() {
    Image card(131072, 0);
    card[0] = 'M';
    card[1] = 'C';
    card[127] = 0x0E;
    for (int b = 1; b <= 15; ++b)
        setPsDirectory(card, b, 0xA0, 0xFF);
    return card;
}

// A save over the blocks in chain order; every block filled with a pattern of the seed, its title
// frame starting "SC" and its directory frame naming a product code from the seed.
inline void addPsSave(Image& card, std::initializer_list<int> blocks, Byte seed) {
    std::vector<int> chain(blocks);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const bool last = i + 1 == chain.size();
        Byte state = i == 0 ? 0x51 : last ? 0x53 : 0x52;
        Byte* d = psFrame(card, chain[i]);
        if (i == 0) {
            const std::string code = "BESLES-0" + std::to_string(seed);
            std::memcpy(d + 10, code.data(), code.size());
        }
        setPsDirectory(card, chain[i], state, last ? 0xFF : Byte(chain[i + 1] - 1));
        Byte* block = psFrame(card, 64 * chain[i]);
        for (int k = 0; k < 8192; ++k)
            block[k] = Byte(seed + k * 7 + i);
        if (i == 0) {
            block[0] = 'S';
            block[1] = 'C';
        }
    }
}

// A .GME file as a backup of the card writes it, with the given notes (slot s: block s + 1).
inline Image gmeFile(const Image& card, Notes notes = {}) {
    return backupFile(card, 128, 3904, notes);
}

inline constexpr std::size_t kGmeImage = 3904;

// --- N64 pak: 128 pages of 256 bytes -------------------------------------------------------------

inline Byte* pakPage(Image& pak, int page) {
    return pak.data() + 256 * page;
}

inline void sealInodePages(Image& pak) {
    Byte* table = pakPage(pak, 1);
    unsigned sum = 0;
    for (int i = 10; i < 256; ++i)
        sum += table[i];
    table[1] = Byte(sum);
    std::memcpy(pakPage(pak, 2), table, 256);
}

// The ID block at page-0 byte 32: formatted bytes 00 01 01, A = the word sum, B = 0xFFF2 - A,
// copied to 96, 128 and 192.
inline Image pak() {
    Image p(32768, 0);
    Byte* block = pakPage(p, 0) + 32;
    block[0] = 0x12;
    block[1] = 0x34;
    block[25] = 0x01;
    block[26] = 0x01;
    unsigned a = 0;
    for (int w = 0; w < 14; ++w)
        a += unsigned(block[2 * w] << 8 | block[2 * w + 1]);
    a &= 0xFFFF;
    const unsigned b = (0xFFF2 - a) & 0xFFFF;
    block[28] = Byte(a >> 8);
    block[29] = Byte(a);
    block[30] = Byte(b >> 8);
    block[31] = Byte(b);
    for (int copy : {96, 128, 192})
        std::memcpy(pakPage(p, 0) + copy, block, 32);
    for (int page = 5; page <= 127; ++page)
        pakPage(p, 1)[2 * page + 1] = 0x03;
    sealInodePages(p);
    return p;
}

// A note in entry k over the pages in chain order, with game code "NTWE", name codes and the
// extension byte 12; its pages filled with a pattern of the seed.
inline void addNote(Image& p, int entry, std::initializer_list<int> pages, Byte seed,
                    Byte extension = 0) {
    std::vector<int> chain(pages);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        Byte* table = pakPage(p, 1);
        table[2 * chain[i]] = 0;
        table[2 * chain[i] + 1] = i + 1 == chain.size() ? 0x01 : Byte(chain[i + 1]);
        Byte* data = pakPage(p, chain[i]);
        for (int k = 0; k < 256; ++k)
            data[k] = Byte(seed * 3 + k + i);
    }
    sealInodePages(p);
    Byte* e = pakPage(p, 3) + 32 * entry;
    std::memcpy(e, "NTWE01", 6);
    e[7] = Byte(chain.front());
    e[12] = extension;
    const Byte name[] = {0x2D, 0x30, 0x22, 0x27, 0x1E, Byte(0x10 + seed % 10)}; // TWINE + digit
    std::memcpy(e + 16, name, sizeof name);
}

// A .N64 file as a backup of the pak writes it, with the given notes.
inline Image n64File(const Image& p, Notes notes = {}) {
    return backupFile(p, 256, 4160, notes);
}

inline constexpr std::size_t kN64Image = 4160;

inline Image slice(const Image& bytes, std::size_t at, std::size_t size) {
    return Image(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
}

} // namespace ombrel::test::conv
