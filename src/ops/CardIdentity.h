#pragma once
// What tells the card an operation started on from any other card: the frames its saves are
// reached by. On a PlayStation card those are the header and the directory (frames 0..15), on a
// pak the ID area, both inode tables and the note table (pages 0..4). Frame 1 alone does not do:
// every card whose first block is free has the same frame 1.
//
// The identity is learned from the frames the operation reads anyway, or read whole at the start
// of an operation that writes, and it follows every frame the operation writes there, so that a
// card is still recognised by what it holds now.
#include "platform/Bytes.h"
#include "platform/CardMode.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrel {
class Reader;
}

namespace ombrel::ops {

// The first bytes of frame 1 that tell the same card from another at a first look.
inline constexpr std::size_t kFingerprintSize = 128;
using Fingerprint = std::array<Byte, kFingerprintSize>;

// A write that was sent and whose fate is not known: the card holds either its old bytes or these.
struct PendingWrite {
    unsigned frame = 0;
    ConstBytes data;
};

class CardIdentity {
public:
    explicit CardIdentity(CardMode mode);

    std::size_t frameCount() const { return m_frames.size(); }
    bool covers(unsigned frame) const { return frame < m_frames.size(); }
    bool knows(unsigned frame) const { return covers(frame) && !m_frames[frame].empty(); }
    // What the card holds at frame, read from it or written to it; frames outside are ignored.
    void learn(unsigned frame, ConstBytes data);
    // False when frame is covered and known to hold something other than data.
    bool agrees(unsigned frame, ConstBytes data) const;
    // The frames as known, frame f at f (empty: not known).
    const std::vector<std::vector<Byte>>& known() const { return m_frames; }
    // Forgets everything: the next card is another one (Duplicate's next target).
    void clear();
    // Reads the frames not known yet. False when one could not be read.
    [[nodiscard]] bool complete(Reader& reader);
    // The first bytes of frame 1 as known (zero while unknown).
    Fingerprint fingerprint() const;

    enum class Match { Same, Other, NoCard, Unreadable };
    // Reads the known frames from the card, frame 1 first, and compares. While pending is set,
    // its frame may hold the old bytes or the pending ones.
    Match check(Reader& reader, const std::optional<PendingWrite>& pending = std::nullopt) const;

    // The saves that frame (of the whole card) belongs to, as the identity knows them: the file
    // names of PlayStation saves, the names of N64 notes, joined with ", "; the card's directory
    // for the frames that hold it; empty when no known save holds it.
    std::string savesOn(unsigned frame) const;

private:
    std::string psSavesOn(unsigned frame) const;
    std::string pakNotesOn(unsigned page) const;

    CardMode m_mode;
    std::vector<std::vector<Byte>> m_frames; // empty: not known
};

} // namespace ombrel::ops
