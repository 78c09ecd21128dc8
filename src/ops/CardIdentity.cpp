/*
 * Keeps the bytes of a card's identity frames (header and directory on PlayStation, the pages
 * before the first data page on N64) to tell whether the card in the reader is still the same one,
 * and to name the saves a frame belongs to. learn() stores frames as they become known and
 * complete() reads the rest; check() then reads the known ones again and compares. fingerprint()
 * and savesOn() work from the kept bytes alone, without touching the reader, so their answers are
 * only as full as what was learned.
 */
#include "ops/CardIdentity.h"
#include "card/N64Layout.h"
#include "card/NoteName.h"
#include "card/PsLayout.h"
#include "reader/Protocol.h"
#include "reader/Reader.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <algorithm>

namespace ombrel::ops {

namespace {

constexpr std::size_t kPsIdentityFrames = 16; // header and directory
constexpr std::size_t kPakIdentityPages = n64::kFirstDataPage;

bool answeredNoCard(const Reader& reader) {
    const ReaderLink& link = reader.link();
    return link.hasAnswer(protocol::kStatusNoCard) || link.hasAnswer(protocol::kStatusNoCardToo);
}

void addName(std::string& list, const std::string& name) {
    if (name.empty() || list.find(name) != std::string::npos)
        return;
    if (!list.empty())
        list += ", ";
    list += name;
}

} // namespace

CardIdentity::CardIdentity(CardMode mode)
    : m_mode(mode), m_frames(mode == CardMode::N64 ? kPakIdentityPages : kPsIdentityFrames) {}

// A frame outside the identity area is ignored, and a frame learned again replaces its old bytes.
void CardIdentity::learn(unsigned frame, ConstBytes data) {
    if (covers(frame))
        m_frames[frame].assign(data.begin(), data.end());
}

// An unknown frame cannot disagree, so it passes. Data shorter than the kept frame fails, while
// bytes beyond its length are not compared.
bool CardIdentity::agrees(unsigned frame, ConstBytes data) const {
    if (!knows(frame))
        return true;
    const std::vector<Byte>& known = m_frames[frame];
    return data.size() >= known.size() && std::equal(known.begin(), known.end(), data.begin());
}

void CardIdentity::clear() {
    for (std::vector<Byte>& f : m_frames)
        f.clear();
}

// Reads only the frames still missing. What was learned before a failed read stays, so another
// call goes on from there.
bool CardIdentity::complete(Reader& reader) {
    for (unsigned f = 0; f < m_frames.size(); ++f) {
        if (knows(f))
            continue;
        if (!reader.ReadFrame(std::uint16_t(f)))
            return false;
        // Only the frame's own bytes are kept; any further answer bytes would become part of what
        // agrees() compares.
        learn(f, reader.AnswerData().first(reader.frameSize()));
    }
    return true;
}

// All zeros while the fingerprint frame is not known.
Fingerprint CardIdentity::fingerprint() const {
    Fingerprint print{};
    if (knows(ps::kFingerprintFrame)) {
        const std::vector<Byte>& f = m_frames[ps::kFingerprintFrame];
        std::copy_n(f.begin(), std::min(print.size(), f.size()), print.begin());
    }
    return print;
}

// Stops at the first failed read or mismatch. With nothing learned it reads nothing and returns
// Same.
CardIdentity::Match CardIdentity::check(Reader& reader,
                                        const std::optional<PendingWrite>& pending) const {
    // Frame 1 first: it tells most cards apart with one read.
    std::vector<unsigned> order;
    if (knows(ps::kFingerprintFrame))
        order.push_back(ps::kFingerprintFrame);
    for (unsigned f = 0; f < m_frames.size(); ++f)
        if (knows(f) && f != ps::kFingerprintFrame)
            order.push_back(f);
    for (unsigned f : order) {
        if (!reader.ReadFrame(std::uint16_t(f)))
            return answeredNoCard(reader) ? Match::NoCard : Match::Unreadable;
        const ConstBytes data = reader.AnswerData();
        if (agrees(f, data))
            continue;
        // The pending write may or may not have reached the card, so its frame may hold either the
        // learned bytes or the new ones.
        if (pending && pending->frame == f && data.size() >= pending->data.size() &&
            std::equal(pending->data.begin(), pending->data.end(), data.begin()))
            continue;
        return Match::Other;
    }
    return Match::Same;
}

std::string CardIdentity::savesOn(unsigned frame) const {
    return m_mode == CardMode::N64 ? pakNotesOn(frame) : psSavesOn(frame);
}

std::string CardIdentity::psSavesOn(unsigned frame) const {
    // Frames 1..15 are the directory entries of blocks 1..15; the other frames of block 0 belong
    // to no save.
    unsigned block = unsigned(frame / ps::kFramesPerBlock);
    if (block == 0) {
        if (frame < ps::kFirstSaveBlock || frame > ps::kLastSaveBlock)
            return std::string(str::text(str::kSavesOnDirectory));
        block = frame;
    }
    std::string names;
    for (unsigned first = ps::kFirstSaveBlock; first <= ps::kLastSaveBlock; ++first) {
        // Only a save's first block starts a chain, and its entry holds the file name.
        if (!knows(first) || m_frames[first][ps::kDirStateOffset] != ps::kFirstBlock)
            continue;
        unsigned b = first;
        // The step limit ends a chain whose links form a loop.
        for (int steps = 0; steps < ps::kSaveBlockCount && knows(b); ++steps) {
            if (b == block) {
                const std::vector<Byte>& entry = m_frames[first];
                std::string name;
                for (std::size_t i = 0; i < ps::kDirFileNameSize; ++i) {
                    const Byte c = entry[ps::kDirFileNameOffset + i];
                    if (c < 0x20 || c > 0x7E)
                        break;
                    name += char(c);
                }
                addName(names, name);
                break;
            }
            const Byte link = m_frames[b][ps::kDirLinkOffset];
            if (link == ps::kNoLink)
                break;
            // Links count blocks from 0 but directory frames from 1: link 4 leads to frame 5.
            b = unsigned(link) + 1;
        }
    }
    return names;
}

std::string CardIdentity::pakNotesOn(unsigned page) const {
    if (page < unsigned(n64::kFirstDataPage))
        return std::string(str::text(str::kSavesOnDirectory));
    if (!knows(n64::kInodePage) || !knows(n64::kNotePage0) || !knows(n64::kNotePage1))
        return {};
    const std::vector<Byte>& inodes = m_frames[n64::kInodePage];
    // The note table runs across both pages, so they are joined to index entries straight through.
    std::vector<Byte> notes(m_frames[n64::kNotePage0]);
    notes.insert(notes.end(), m_frames[n64::kNotePage1].begin(), m_frames[n64::kNotePage1].end());
    std::string names;
    for (int entry = 0; entry < n64::kMaxNotes; ++entry) {
        unsigned p = notes[std::size_t(entry) * n64::kNoteEntrySize + n64::kNoteStartPageOffset];
        for (std::size_t steps = 0; steps < n64::kPageCount; ++steps) {
            // A value outside the data pages ends the chain, whether it is an end mark or the
            // start page of an unused entry.
            if (p < unsigned(n64::kFirstDataPage) || p >= n64::kPageCount)
                break;
            if (p == page) {
                std::string name = decodeEntryName(notes, entry).text;
                if (name.empty())
                    name = str::format(str::kUnnamedNote, std::to_string(entry + 1));
                addName(names, name);
                break;
            }
            // Each page has two index bytes, the second giving the next page: for page 5 that is
            // byte 11.
            p = inodes[2 * p + 1];
        }
    }
    return names;
}

} // namespace ombrel::ops
