#pragma once
// The reader's answer to one frame of a whole-card transfer, and what the user is asked about
// it: the check that Backup, Restore and Duplicate run on every frame, and the card status check
// that comes before a backup.
//
// A transfer (a read or a write of one frame) is checked right after it ran, on its own answer:
// a frame goes on only when the reader accepted it. A read or write that got no accepted answer
// at all is handled like a reader that does not answer (Retry/Cancel). Retry does the same
// transfer of the same frame again, so a frame that failed is never skipped.
#include "ops/Operation.h"
#include "platform/Bytes.h"
#include <array>
#include <cstdint>
#include <functional>

namespace ombrel::ops {

// Runs the Re-format command when the user accepts formatting an unformatted card; empty: nothing
// runs (the card stays as it is).
using ReformatHook = std::function<void()>;

// The first bytes of frame 1 that tell the same card from another.
inline constexpr std::size_t kFingerprintSize = 128;
using Fingerprint = std::array<Byte, kFingerprintSize>;

// Shows a message box with the program's caption.
Answer ask(UserInteraction& user, int textId, Buttons buttons, MessageIcon icon);
Answer ask(UserInteraction& user, std::string text, Buttons buttons, MessageIcon icon);
// An OK/Cancel warning before a change that cannot simply be taken back, with Cancel as the
// default button; true when answered OK.
bool confirmChange(UserInteraction& user, int textId);

// The texts that depend on the card mode.
int noCardText(const Reader& reader);              // 57610 or 57674
int noCardWarningText(const Reader& reader);       // 57679 or 57682: "Cancel" spoils the card
int unformattedQuestionText(const Reader& reader); // 57615 or 61216

// Reads the fingerprint of the inserted card: the first bytes of frame 1. False when the read
// was not accepted (the fingerprint is then zero).
bool readFingerprint(Reader& reader, Fingerprint& out);

// An answer code that says the card is there and ready (0x23, and 0x40 and 0x41 likewise).
bool isReadyCode(Byte code);

// The answer code of the reader's last exchange: offset 3 of the receive buffer, or 0 when no
// answer with the answer marks came back.
Byte lastAnswerCode(const Reader& reader);

// The status check before a backup touches its file. 0 means go on; otherwise the status that
// stopped it, after its message.
Byte CheckCardStatus(OperationContext& context, const ReformatHook& reformat);

// Tells that the reader answered "failure" to every try at frame `frame` (a page of an N64 pak)
// and that the operation stopped there: one message with OK, naming the frame or page.
void tellReaderFailure(OperationContext& context, std::uint16_t frame);

enum class FrameVerdict { Go, Stop };

// Why a checked transfer stopped.
enum class StopReason {
    None,
    NoCard,      // the user cancelled the no-card or the same-card prompt
    UserStopped, // the user cancelled another prompt, or declined formatting
    Failures,    // the reader answered "failure" too often for one frame
};

class FrameCheck {
public:
    struct Rules {
        // Status reported when an unformatted card answers: 85 for a PlayStation card, 36 for an
        // N64 pak, or 36 in both modes.
        int unformattedReport = 0;
        // Report "card ready" whenever a frame went through.
        bool reportReady = true;
    };
    // The same-card test compares frame 1 of the card with fingerprint.
    FrameCheck(OperationContext& context, Rules rules, const Fingerprint& fingerprint,
               ReformatHook reformat);

    // Runs transfer (the read or write of frame `frame`, true when accepted) and then checks
    // its answer until the frame went through (Go) or the transfer must stop (Stop). noCardTextId
    // is the text of the no-card prompt. A stop the user did not choose (the reader's failure
    // answers) is told here, naming the frame, so that no operation ends without a word.
    FrameVerdict run(std::uint16_t frame, const std::function<bool()>& transfer, int noCardTextId);

    StopReason stopReason() const { return m_stopReason; }
    // The last status reported, so that a run of good frames reports it once.
    int lastReport() const { return m_lastReport; }

    // At most this many silent retries of one frame answered with "failure" (0x21).
    static constexpr int kMaxFailureRetries = 10;

private:
    enum class Step { Redo, LookAgain, Stop };
    Step noCard(int noCardTextId, bool& accepted, Byte& code);
    void report(int code);
    void tellFailures(std::uint16_t frame);

    OperationContext& m_context;
    Rules m_rules;
    const Fingerprint& m_fingerprint;
    ReformatHook m_reformat;
    StopReason m_stopReason = StopReason::None;
    int m_lastReport = -1;
};

} // namespace ombrel::ops
