#pragma once
// A freshly formatted pak in memory, with helpers to put notes on it and to make pages fail.
#include "card/FrameSource.h"
#include "card/N64Layout.h"
#include "card/PakIdBlock.h"
#include "card/PakInode.h"
#include "dbfile/DbLayout.h"
#include "dbfile/N64FileCreate.h"
#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

namespace ombrel::test {

// Name codes: 0x0F blank, 0x10.. digits, 0x1A.. capital letters.
inline std::vector<Byte> nameCodes(const std::string& text) {
    std::vector<Byte> codes;
    for (char c : text)
        codes.push_back(c == ' ' ? 0x0F : c <= '9' ? Byte(c - '0' + 0x10) : Byte(c - 'A' + 0x1A));
    return codes;
}

class TestPak {
public:
    // The pak image of a new database file: formatted, every data page free.
    TestPak() {
        std::vector<Byte> file = newN64FileImage();
        std::copy(file.begin() + db::n64file::kImageOffset, file.end(), m_image.begin());
    }

    Bytes page(int number) {
        return Bytes(m_image).subspan(number * n64::kPageSize, n64::kPageSize);
    }
    Bytes noteTable() {
        return Bytes(m_image).subspan(n64::kNotePage0 * n64::kPageSize, n64::kNoteTableSize);
    }
    Bytes noteEntry(int entry) {
        return noteTable().subspan(entry * n64::kNoteEntrySize, n64::kNoteEntrySize);
    }
    Bytes inodeTable() { return page(n64::kInodePage); }
    std::vector<Byte>& image() { return m_image; }

    // Sets raw inode links (low bytes), then seals both inode pages.
    void link(std::initializer_list<std::pair<int, Byte>> links) {
        for (auto [from, to] : links)
            setInodeLink(inodeTable(), from, to);
        sealInode();
    }
    // A note in entry k: its pages chained in order, its name written, its start in byte 7.
    void addNote(int entry, std::vector<int> pages, const std::string& name) {
        for (std::size_t i = 0; i < pages.size(); ++i)
            setInodeLink(inodeTable(), pages[i],
                         i + 1 < pages.size() ? Byte(pages[i + 1]) : n64::kInodeLastPage);
        sealInode();
        setName(entry, nameCodes(name));
        noteEntry(entry)[n64::kNoteStartPageOffset] = Byte(pages.front());
    }
    void setName(int entry, const std::vector<Byte>& codes) {
        Bytes name = noteEntry(entry).subspan(n64::kNoteNameOffset, n64::kNoteNameSize);
        std::fill(name.begin(), name.end(), Byte(0));
        std::copy(codes.begin(), codes.end(), name.begin());
    }
    void sealInode() {
        setInodeChecksum(inodeTable());
        std::copy_n(inodeTable().begin(), n64::kPageSize, page(n64::kInodeCopyPage).begin());
    }

private:
    std::vector<Byte> m_image = std::vector<Byte>(n64::kPakSize, 0);
};

// A pak whose chosen pages fail to read or to write; counts the writes that went through.
class FlakyPak : public FrameSource {
public:
    explicit FlakyPak(std::vector<Byte>& image) : m_memory(image, n64::kPageSize) {}
    std::size_t frameSize() const override { return n64::kPageSize; }
    bool readFrame(unsigned frame, Bytes out) override {
        if (failReads.count(frame)) {
            std::fill(out.begin(), out.end(), Byte(0));
            return false;
        }
        return m_memory.readFrame(frame, out);
    }
    bool writeFrame(unsigned frame, ConstBytes data) override {
        if (failWrites.count(frame))
            return false;
        written.push_back(frame);
        return m_memory.writeFrame(frame, data);
    }

    std::set<unsigned> failReads;
    std::set<unsigned> failWrites;
    std::vector<unsigned> written;

private:
    MemoryFrameSource m_memory;
};

} // namespace ombrel::test
