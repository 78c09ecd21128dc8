#pragma once
// PlayStation card images and .GME files built by the tests from the layouts, independently of
// the code that parses and writes them.
#include "card/FrameSource.h"
#include "card/PsLayout.h"
#include "dbfile/DbLayout.h"
#include "support/TestFiles.h"
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace ombrel::test {

// Shift-JIS pairs of full-width characters, for building titles.
inline std::vector<Byte> sjis(const std::string& ascii) {
    std::vector<Byte> out;
    for (char c : ascii) {
        if (c >= 'A' && c <= 'Z')
            out.insert(out.end(), {0x82, Byte(c + 0x1F)});
        else if (c >= 'a' && c <= 'z')
            out.insert(out.end(), {0x82, Byte(c + 0x20)});
        else if (c >= '0' && c <= '9')
            out.insert(out.end(), {0x82, Byte(c + 0x1F)});
        else if (c == ' ')
            out.insert(out.end(), {0x81, 0x40});
    }
    return out;
}
inline const std::vector<Byte> kKanji = {0x88, 0x9F};

class PsCard {
public:
    // A formatted card: "MC" in frame 0, every directory entry never used.
    PsCard() : bytes(ps::kCardSize, 0) {
        frame(0)[0] = 'M';
        frame(0)[1] = 'C';
        for (int b = 1; b <= 15; ++b)
            setDirectory(b, 0xA0, 0xFF);
    }

    Byte* frame(std::size_t f) { return bytes.data() + f * ps::kFrameSize; }

    void setDirectory(int block, Byte state, Byte link) {
        Byte* d = frame(std::size_t(block));
        d[0] = state;
        d[8] = link;
        d[9] = link == 0xFF ? 0xFF : 0;
        Byte x = 0;
        for (int i = 0; i < 127; ++i)
            x ^= d[i];
        d[127] = x;
    }

    // A save over the given blocks in chain order, its title frame holding `title` from byte 4.
    void addSave(std::initializer_list<int> blocks, const std::vector<Byte>& title,
                 Byte iconFlag = 0x11) {
        std::vector<int> chain(blocks);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            Byte state = i == 0 ? 0x51 : (i + 1 == chain.size() ? 0x53 : 0x52);
            Byte link = i + 1 == chain.size() ? 0xFF : Byte(chain[i + 1] - 1);
            setDirectory(chain[i], state, link);
        }
        setTitle(chain.front(), title, iconFlag);
    }

    void setTitle(int block, const std::vector<Byte>& title, Byte iconFlag = 0x11) {
        Byte* t = frame(std::size_t(block) * ps::kFramesPerBlock);
        std::fill(t, t + ps::kFrameSize, Byte(0));
        t[0] = 'S';
        t[1] = 'C';
        t[2] = iconFlag;
        std::copy(title.begin(), title.end(), t + 4);
    }

    MemoryFrameSource source() { return MemoryFrameSource(bytes, ps::kFrameSize); }

    // The card wrapped as a .GME file: a header with mirrors taken from the directory, the given
    // notes (slot s for block s + 1), then the image.
    std::vector<Byte> gmeFile(const std::vector<std::string>& notes = {}) {
        std::vector<Byte> file(db::gme::kFileSize, 0);
        const char sig[] = "123-456-STD";
        std::copy(sig, sig + 11, file.begin());
        file[18] = 0x01;
        file[20] = 0x01;
        for (int k = 0; k < 16; ++k)
            file[21 + std::size_t(k)] = frame(std::size_t(k))[0];
        for (int k = 1; k < 16; ++k)
            file[37 + std::size_t(k)] = frame(std::size_t(k))[8];
        for (std::size_t s = 0; s < notes.size() && s < 15; ++s)
            std::copy(notes[s].begin(), notes[s].end(),
                      file.begin() + 64 + 256 * std::ptrdiff_t(s));
        std::copy(bytes.begin(), bytes.end(), file.begin() + 3904);
        return file;
    }

    std::vector<Byte> bytes;
};

} // namespace ombrel::test
