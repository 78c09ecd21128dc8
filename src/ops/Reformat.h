#pragma once
// Re-format: an empty, freshly formatted file system written onto the inserted card. On a
// PlayStation card that is block 0 (header frame, directory, broken-sector list, reserved
// frames, write-test frame); the data blocks keep their bytes. On an N64 pak it is the ID area,
// the inode table and its copy, the note table and zeroed data pages.
//
// Every frame goes through the frame check of the whole-card transfers: a write answered with
// "failure" is written again, at most kMaxRewrites times, and then the format stops and says at
// which frame or page; a write without an answer is asked about (Retry writes it again, Cancel
// ends the format); a pulled or swapped card is asked back before anything more is written.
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

struct [[nodiscard]] ReformatOutcome {
    ReformatResult result = ReformatResult::NotStarted;
    std::uint32_t verifyMs = 0; // spent reading the written frames back
    // Something was written: the card is to be read again.
    bool refreshCard() const { return result != ReformatResult::NotStarted; }
};

// A failing frame is written again at most this often before the user is asked.
inline constexpr int kMaxRewrites = FrameCheck::kMaxFailureRetries;

// The frames of a formatted PlayStation block 0, as written: frame f of 0..63.
std::array<Byte, ps::kFrameSize> formattedPsFrame(int frame);
// The pages of a formatted N64 pak: page 0 from twelve generated words (seed), pages 1 and 2 the
// inode table, everything else zero.
std::array<Byte, n64::kPageSize> formattedN64Page(int page, std::uint32_t seed);

// ReformatDecision and the format: the no-card prompt, the confirmation (always for an N64 pak,
// for a PlayStation card only when frame 0 shows a format or could not be read), then the
// writes. seed feeds the N64 ID block (the time in seconds in the program). verify: every frame
// written is read back and compared.
ReformatOutcome RunReformat(OperationContext& context, std::uint32_t seed, bool verify = true);
// The seed of a format: the time in seconds.
std::uint32_t formatSeed();
// The same, seeded with the time in seconds, frames read back.
ReformatOutcome RunReformat(OperationContext& context);
// The Re-format that Backup, Restore and Duplicate offer for an unformatted card, run inside their
// operation. What it did is told by itself, and the operation reads the card's status after it.
ReformatHook reformatHook(OperationContext& context);

} // namespace ombrel::ops
