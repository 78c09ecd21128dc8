#pragma once
// Re-format: an empty, freshly formatted file system written onto the inserted card. On a
// PlayStation card that is block 0 (header frame, directory, broken-sector list, reserved
// frames, write-test frame); the data blocks keep their bytes. On an N64 pak it is the ID area,
// the inode table and its copy, the note table and zeroed data pages.
//
// A frame whose write fails is written again, at most kMaxRewrites times in a row. Then, when
// the reader's last answer was "failure", the format stops and says at which frame or page;
// otherwise the user is asked (Retry writes it again, Cancel ends the format).
#include "card/N64Layout.h"
#include "card/PsLayout.h"
#include "ops/FrameCheck.h"
#include <array>
#include <cstdint>

namespace ombrel::ops {

enum class ReformatResult {
    NotStarted, // no card and the prompt was cancelled, or the confirmation was refused
    Formatted,  // every frame was written
    Stopped,    // ended part way, by the user or the reader's failure answers; the card holds
                // what was written
};

struct ReformatOutcome {
    ReformatResult result = ReformatResult::NotStarted;
    // Something was written: the card is to be read again.
    bool refreshCard() const { return result != ReformatResult::NotStarted; }
};

// A failing frame is written again at most this often before the user is asked.
inline constexpr int kMaxRewrites = 10;

// The frames of a formatted PlayStation block 0, as written: frame f of 0..63.
std::array<Byte, ps::kFrameSize> formattedPsFrame(int frame);
// The pages of a formatted N64 pak: page 0 from twelve generated words (seed), pages 1 and 2 the
// inode table, everything else zero.
std::array<Byte, n64::kPageSize> formattedN64Page(int page, std::uint32_t seed);

// ReformatDecision and the format: the no-card prompt, the confirmation (always for an N64 pak,
// for a PlayStation card only when frame 0 shows a format or could not be read), then the
// writes. seed feeds the N64 ID block (the time in seconds in the program).
ReformatOutcome RunReformat(OperationContext& context, std::uint32_t seed);
// The same, seeded with the time in seconds.
ReformatOutcome RunReformat(OperationContext& context);

} // namespace ombrel::ops
