#pragma once
// Duplicate: one card read into memory and written onto any number of other cards, without a
// file. The dialog and the operation share the DuplicateStage: the dialog's Start and Cancel
// change it while the operation waits for a target, and the operation's waiting loop reads it.
#include "ops/FrameCheck.h"
#include <atomic>
#include <cstdint>

namespace ombrel::ops {

enum class DuplicateStage : int {
    Idle = 0,    // not started yet, or reading the source
    Waiting = 1, // the source is in memory; waiting for a target and Start
    Target = 2,  // Start was pressed while waiting: the target is checked and written
    Ended = 3,   // Cancel was pressed while waiting
};

// What the operation shows in the dialog and how it waits. Called on the operation's thread.
class DuplicateView {
public:
    virtual ~DuplicateView() = default;
    // The two instruction lines (string ids).
    virtual void showInstructions(int firstLineId, int secondLineId) = 0;
    // The activity line: "Reading ...", "Writing ..." (string ids), or 0 for an empty line.
    virtual void showActivity(int textId) = 0;
    // One pass of the waiting loop: a short pause while the user swaps cards.
    virtual void waitPass() = 0;
};

struct [[nodiscard]] DuplicateOutcome {
    bool sourceRead = false;
    int targetsWritten = 0;
    std::uint32_t verifyMs = 0; // spent reading the written frames back
};

// Saves on the card, by the count of its directory (PlayStation) or inode table (N64).
inline constexpr int kCountCancelled = 255;   // the no-card prompt was cancelled
inline constexpr int kCountUnformatted = 254; // frame 0 shows no format (PlayStation)
inline constexpr int kCountUnreadable = 253;  // a frame of the count could not be read

// verify: every frame written is read back and compared (it doubles the time of the writes).
// Start in the Idle stage: waits for a card, then the whole series, until a target stops it,
// the user cancels it, or Cancel is pressed while waiting.
DuplicateOutcome RunDuplicate(OperationContext& context, DuplicateView& view,
                              std::atomic<DuplicateStage>& stage, const ReformatHook& reformat = {},
                              bool verify = true);

} // namespace ombrel::ops
