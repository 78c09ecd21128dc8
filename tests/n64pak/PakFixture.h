#pragma once
// Paks in memory, written byte by byte at the offsets of the pak layout (and never with the
// code under test), with helpers to put notes on them and to make pages fail.
#include "card/FrameSource.h"
#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace ombrel::test {

// Name codes: 0x0F blank, 0x10.. digits, 0x1A.. capital letters.
inline std::vector<Byte> nameCodes(const std::string& text) {
    std::vector<Byte> codes;
    for (char c : text)
        codes.push_back(c == ' ' ? 0x0F : c <= '9' ? Byte(c - '0' + 0x10) : Byte(c - 'A' + 0x1A));
    return codes;
}

// Byte 1 of an inode page: the low byte of the sum of its bytes 10..255.
inline Byte inodeSum(ConstBytes inodePage) {
    unsigned sum = 0;
    for (std::size_t i = 10; i < 256; ++i)
        sum += inodePage[i];
    return Byte(sum);
}

class TestPak {
public:
    static constexpr int kPageBytes = 256;
    static constexpr int kIdCopies[4] = {32, 96, 128, 192}; // the ID block and its three copies

    // A freshly formatted pak: every data page free.
    TestPak() {
        // The ID block: bytes 24..26 are 00 01 01; its word sum 0x0101 at 28..29 and
        // 0xFFF2 - 0x0101 at 30..31.
        const Byte block[8] = {0x00, 0x01, 0x01, 0x00, 0x01, 0x01, 0xFE, 0xF1};
        for (int at : kIdCopies)
            std::copy_n(block, 8, page(0).begin() + at + 24);
        // Inode entries 5..127 (bytes 10..255 of page 1) read 00 03: free.
        for (int p = 5; p <= 127; ++p)
            page(1)[2 * p + 1] = 0x03;
        sealInode();
    }

    Bytes page(int number) { return Bytes(m_image).subspan(number * kPageBytes, kPageBytes); }
    // Pages 3 and 4: 16 entries of 32 bytes.
    Bytes noteTable() { return Bytes(m_image).subspan(3 * kPageBytes, 2 * kPageBytes); }
    Bytes noteEntry(int entry) { return noteTable().subspan(entry * 32, 32); }
    Bytes inodeTable() { return page(1); }
    std::vector<Byte>& image() { return m_image; }

    // Sets raw inode links (the low byte of entry n is byte 2n + 1), then seals both pages.
    void link(std::initializer_list<std::pair<int, Byte>> links) {
        for (auto [from, to] : links)
            inodeTable()[2 * from + 1] = to;
        sealInode();
    }
    // A note in entry k: its pages chained in order (the last marked 1), its name from byte 16,
    // its start page in byte 7.
    void addNote(int entry, std::vector<int> pages, const std::string& name) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            inodeTable()[2 * pages[i] + 1] = i + 1 < pages.size() ? Byte(pages[i + 1]) : 0x01;
        sealInode();
        setName(entry, nameCodes(name));
        noteEntry(entry)[7] = Byte(pages.front());
    }
    void setName(int entry, const std::vector<Byte>& codes) {
        Bytes name = noteEntry(entry).subspan(16, 16);
        std::fill(name.begin(), name.end(), Byte(0));
        std::copy(codes.begin(), codes.end(), name.begin());
    }
    // Page 2 is a copy of page 1.
    void sealInode() {
        inodeTable()[1] = inodeSum(inodeTable());
        std::copy_n(inodeTable().begin(), kPageBytes, page(2).begin());
    }

private:
    std::vector<Byte> m_image = std::vector<Byte>(128 * kPageBytes, 0);
};

// A pak whose chosen pages fail to read or to write; counts the writes that went through.
class FlakyPak : public FrameSource {
public:
    explicit FlakyPak(std::vector<Byte>& image) : m_memory(image, TestPak::kPageBytes) {}
    std::size_t frameSize() const override { return TestPak::kPageBytes; }
    [[nodiscard]] bool readFrame(unsigned frame, Bytes out) override {
        ++reads;
        if (failReads.count(frame)) {
            std::fill(out.begin(), out.end(), Byte(0));
            return false;
        }
        return m_memory.readFrame(frame, out);
    }
    [[nodiscard]] bool writeFrame(unsigned frame, ConstBytes data) override {
        if (failWrites.count(frame))
            return false;
        written.push_back(frame);
        return m_memory.writeFrame(frame, data);
    }

    std::set<unsigned> failReads;
    std::set<unsigned> failWrites;
    std::vector<unsigned> written;
    int reads = 0;

private:
    MemoryFrameSource m_memory;
};

} // namespace ombrel::test
