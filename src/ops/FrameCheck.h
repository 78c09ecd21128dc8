#pragma once
// The reader's answer to one frame of a whole-card transfer, and what the user is asked about
// it: the check that Backup, Restore and Duplicate run on every frame, and the card status check
// that comes before a backup.
//
// A transfer (a read or a write of one frame) is checked right after it ran, on its own answer:
// a frame goes on only when the reader accepted it. A read or write that got no accepted answer
// at all is handled like a reader that does not answer (Retry/Cancel). Retry does the same
// transfer of the same frame again, so a frame that failed is never skipped.
//
// A frame answered "no card" is a pulled card. After it, and after any try that failed, the card
// is made sure of (CardIdentity) before one more frame is taken into a result or written: while
// another card answers, the user is asked for the same card. A write is sent one try at a time,
// so that no second try lands on a card that arrived after the first; once accepted it is read
// back and compared, and a frame that reads back otherwise is written again.
#include "ops/CardIdentity.h"
#include "ops/Operation.h"
#include "platform/Bytes.h"
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ombrel::ops {

// Runs the Re-format command when the user accepts formatting an unformatted card; empty: nothing
// runs (the card stays as it is).
using ReformatHook = std::function<void()>;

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
[[nodiscard]] bool readFingerprint(Reader& reader, Fingerprint& out);

// An answer code that says the card is there and ready (0x23, and 0x40 and 0x41 likewise).
bool isReadyCode(Byte code);

// The answer code of the reader's last exchange: offset 3 of the receive buffer, or 0 when no
// answer with the answer marks came back.
Byte lastAnswerCode(const Reader& reader);

// The status check before a backup touches its file. 0 means go on; otherwise the status that
// stopped it, after its message.
[[nodiscard]] Byte CheckCardStatus(OperationContext& context, const ReformatHook& reformat);

// Tells that the reader answered "failure" to every try at frame `frame` (a page of an N64 pak)
// and that the operation stopped there: one message with OK, naming the frame or page.
void tellReaderFailure(OperationContext& context, std::uint16_t frame);

enum class FrameVerdict { Go, Stop };

class FrameCheck {
public:
    struct Rules {
        // Status reported when an unformatted card answers: 85 for a PlayStation card, 36 for an
        // N64 pak, or 36 in both modes.
        int unformattedReport = 0;
        // Report "card ready" whenever a frame went through.
        bool reportReady = true;
        // Every frame written is read back and compared before it counts as written.
        bool verifyWrites = true;
    };
    // identity tells the card of the operation; the check keeps it up to date with every frame
    // of it that is read or written.
    FrameCheck(OperationContext& context, Rules rules, CardIdentity& identity,
               ReformatHook reformat);

    // Reads frame until it came from the card of the identity (Go: data() holds it) or the
    // transfer must stop. noCardTextId is the text of the no-card prompt. A stop the user did
    // not choose (the reader's failure answers) is told here, naming the frame, so that no
    // operation ends without a word.
    FrameVerdict read(std::uint16_t frame, int noCardTextId);
    // Writes data (frameSize() bytes) as frame until the card of the identity holds it (Go) or
    // the transfer must stop; the same messages as read, and the one of a frame not kept.
    FrameVerdict write(std::uint16_t frame, ConstBytes data, int noCardTextId);
    // The data of the last frame read.
    ConstBytes data() const { return m_data; }

    // Reads every frame of the identity not known yet (the start of an operation that writes).
    FrameVerdict learnCard(int noCardTextId);

    // Some try failed since the check was made: the card may have been out in between.
    bool doubted() const { return m_everDoubted; }
    // Milliseconds spent reading written frames back.
    std::uint32_t verifyMs() const { return m_verifyMs; }
    void setVerifyWrites(bool on) { m_rules.verifyWrites = on; }

    // At most this many silent retries of one frame answered with "failure" (0x21), and at most
    // this many rewrites of a frame that reads back otherwise.
    static constexpr int kMaxFailureRetries = 10;

private:
    enum class Step { Redo, Stop };
    enum class Confirm { Same, Stop, Unreadable };
    FrameVerdict run(std::uint16_t frame, const ConstBytes* writeData, int noCardTextId);
    Confirm confirm(int noCardTextId, const std::optional<PendingWrite>& pending);
    // writing: the answer was to a write (not to its read back).
    Step react(std::uint16_t frame, Byte code, int& failures, int noCardTextId, bool writing);
    void doubt() { m_doubt = m_everDoubted = true; }
    void report(int code);
    void tellFailures(std::uint16_t frame);
    void tellNotKept(std::uint16_t frame);

    OperationContext& m_context;
    Rules m_rules;
    CardIdentity& m_identity;
    ReformatHook m_reformat;
    std::vector<Byte> m_data;
    bool m_doubt = false;
    bool m_everDoubted = false;
    std::uint32_t m_verifyMs = 0;
    int m_lastReport = -1; // the last status reported: a run of good frames reports it once
};

} // namespace ombrel::ops
