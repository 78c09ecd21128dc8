/*
 * Moves frames between the reader and a card while making sure that the card is still the one the
 * transfer began on. CheckCardStatus looks at the card before a transfer; FrameCheck's read, write
 * and learnCard go through run, which loops over one frame until it is done or the transfer stops.
 * A failed or repeated attempt raises a doubt, and while it stands run calls confirm before it
 * goes on. Failures that run does not retry itself go to react, which may ask the user and answers
 * Redo or Stop. The card's identity, the doubt and the last reported status are kept from one
 * frame to the next.
 */
#include "ops/FrameCheck.h"
#include "reader/Protocol.h"
#include "card/PsLayout.h"
#include "res/CardSafetyTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <string>

namespace ombrel::ops {

namespace {

// Status reported for a new card during a transfer, and for another card than the one the
// transfer began on.
constexpr int kReportNewCard = status::kNewCardInserted;
// Status reported by the card status check for a new card: it has no status text.
constexpr int kReportNewCardBeforeStart = 0x2A;

} // namespace

bool isReadyCode(Byte code) {
    return code == protocol::kStatusReady || code == protocol::kStatusPresent ||
           code == protocol::kStatusPresentToo;
}

Answer ask(UserInteraction& user, std::string text, Buttons buttons, MessageIcon icon) {
    return user.showMessage(
        Message{std::string(str::text(str::kProgramTitle)), std::move(text), buttons, icon});
}

Answer ask(UserInteraction& user, int textId, Buttons buttons, MessageIcon icon) {
    return ask(user, std::string(str::text(textId)), buttons, icon);
}

bool confirmChange(UserInteraction& user, int textId) {
    Message question{std::string(str::text(str::kProgramTitle)), std::string(str::text(textId)),
                     Buttons::OkCancel, MessageIcon::Warning};
    question.negativeDefault = true;
    return user.showMessage(question) == Answer::Ok;
}

int noCardText(const Reader& reader) {
    return reader.isPlayStation() ? str::kNoCardSonyRetry : str::kNoCardN64Retry;
}

int noCardWarningText(const Reader& reader) {
    return reader.isPlayStation() ? str::kNoCardSonyRetryInvalidates
                                  : str::kNoCardN64RetryInvalidates;
}

int unformattedQuestionText(const Reader& reader) {
    return reader.isPlayStation() ? str::kNotFormattedQuestion : str::kNotRecognizedQuestion;
}

// The code is taken from the answer only when its marks are there; otherwise 0 is returned,
// because the byte at that offset cannot be taken for an answer code.
Byte lastAnswerCode(const Reader& reader) {
    const ReaderLink& link = reader.link();
    return link.hasAnswerMarks() ? link.at(protocol::kAnswerCodeOffset) : Byte(0);
}

bool readFingerprint(Reader& reader, Fingerprint& out) {
    // Filled with zeros first, so that a failed read leaves no old fingerprint in out and a frame
    // shorter than the fingerprint leaves a zero tail.
    out.fill(0);
    if (!reader.ReadFrame(1))
        return false;
    const ConstBytes data = reader.AnswerData();
    std::copy_n(data.begin(), std::min(out.size(), data.size()), out.begin());
    return true;
}

// Returns 0 when nothing found here stops a transfer, and the status code otherwise. Codes without
// a case of their own also give 0, but only the ready ones are reported as ready.
Byte CheckCardStatus(OperationContext& context, const ReformatHook& reformat) {
    Reader& reader = context.reader;
    UserInteraction& user = context.user;
    const Byte s = reader.GetStatus();
    switch (s) {
    case protocol::kStatusUnformatted:
        user.reportStatus(reader.isPlayStation() ? status::kCardNotFormatted
                                                 : status::kCardNotRecognized);
        // The hook runs only after Ok and only if there is one. The unformatted status is returned
        // even after a format, so a caller that wants to go on has to check the card again.
        if (ask(user, unformattedQuestionText(reader), Buttons::OkCancel, MessageIcon::Error) ==
                Answer::Ok &&
            reformat)
            reformat();
        return s;
    case protocol::kStatusFailure:
        return s;
    case protocol::kStatusNoCard:
    case protocol::kStatusNoCardToo:
        user.reportStatus(status::kCardNotInserted);
        ask(user, noCardText(reader), Buttons::Ok, MessageIcon::Warning);
        return s;
    case protocol::kStatusReadError:
        user.reportStatus(status::kCardNotRecognized);
        ask(user, str::kReadError, Buttons::Ok, MessageIcon::Warning);
        return s;
    case protocol::kStatusNewCard:
        user.reportStatus(kReportNewCardBeforeStart);
        ask(user, str::kNewCardEmpty, Buttons::Ok, MessageIcon::Warning);
        return s;
    case protocol::kNoAnswer:
        user.reportStatus(status::kReaderNotFound);
        ask(user, str::kReaderNotFound, Buttons::Ok, MessageIcon::Warning);
        return s;
    default:
        if (isReadyCode(s))
            user.reportStatus(status::kCardReady);
        return 0;
    }
}

FrameCheck::FrameCheck(OperationContext& context, Rules rules, CardIdentity& identity,
                       ReformatHook reformat)
    : m_context(context), m_rules(rules), m_identity(identity), m_reformat(std::move(reformat)) {}

// Passes a status on only when it differs from the last one, so a loop of retries does not repeat
// it. After a format react sets m_lastReport to -1 so that the next status gets through.
void FrameCheck::report(int code) {
    if (code == m_lastReport)
        return;
    m_lastReport = code;
    m_context.user.reportStatus(code);
}

void tellReaderFailure(OperationContext& context, std::uint16_t frame) {
    ask(context.user,
        str::format(context.reader.isPlayStation() ? str::kReaderFailureAtFrame
                                                   : str::kReaderFailureAtPage,
                    std::to_string(frame)),
        Buttons::Ok, MessageIcon::Error);
}

void FrameCheck::tellFailures(std::uint16_t frame) {
    report(protocol::kStatusFailure);
    tellReaderFailure(m_context, frame);
}

void FrameCheck::tellNotKept(std::uint16_t frame) {
    std::string saves = m_identity.savesOn(frame);
    if (saves.empty())
        saves = str::text(str::kSavesOnNothing);
    ask(m_context.user,
        str::format(m_context.reader.isPlayStation() ? str::kWriteNotKeptFrame
                                                     : str::kWriteNotKeptPage,
                    {std::to_string(frame), saves}),
        Buttons::Ok, MessageIcon::Error);
}

FrameVerdict FrameCheck::read(std::uint16_t frame, int noCardTextId) {
    return run(frame, nullptr, noCardTextId);
}

FrameVerdict FrameCheck::write(std::uint16_t frame, ConstBytes data, int noCardTextId) {
    return run(frame, &data, noCardTextId);
}

// Fills in the frames the identity does not know by reading them; run learns each one as it
// succeeds. Calling it again after a stop therefore reads only what is still unknown.
FrameVerdict FrameCheck::learnCard(int noCardTextId) {
    for (unsigned f = 0; f < m_identity.frameCount(); ++f)
        if (!m_identity.knows(f) && read(std::uint16_t(f), noCardTextId) == FrameVerdict::Stop)
            return FrameVerdict::Stop;
    return FrameVerdict::Go;
}

// Loops until the card is the right one, cannot be read, or the user cancels. Retry simply checks
// again, so several wrong cards can be tried in turn. Unreadable is handed back without a
// question, because run passes it to react.
FrameCheck::Confirm FrameCheck::confirm(int noCardTextId,
                                        const std::optional<PendingWrite>& pending) {
    bool asked = false;
    for (;;) {
        switch (m_identity.check(m_context.reader, pending)) {
        case CardIdentity::Match::Same:
            if (asked)
                report(status::kCardReady);
            return Confirm::Same;
        case CardIdentity::Match::Unreadable:
            return Confirm::Unreadable;
        case CardIdentity::Match::NoCard:
            asked = true;
            report(status::kCardNotInserted);
            if (ask(m_context.user, noCardTextId, Buttons::RetryCancel, MessageIcon::Error) !=
                Answer::Retry) {
                return Confirm::Stop;
            }
            break;
        case CardIdentity::Match::Other:
            // A card is in, only not the one the transfer began on.
            asked = true;
            report(kReportNewCard);
            if (ask(m_context.user, str::kInsertSameCard, Buttons::RetryCancel,
                    MessageIcon::Error) != Answer::Retry) {
                return Confirm::Stop;
            }
            break;
        }
    }
}

// Each pass makes sure of the card if there is a doubt, tries the frame, and then returns, starts
// over with continue, or leaves the failure to react. writeData is null for a read; otherwise it
// must hold at least frameSize bytes, since first(size) takes that many. On Go, m_data holds the
// frame's content.
FrameVerdict FrameCheck::run(std::uint16_t frame, const ConstBytes* writeData, int noCardTextId) {
    Reader& reader = m_context.reader;
    Clock& clock = reader.link().clock();
    m_everDoubted = false;
    const std::size_t size = reader.frameSize();
    // Kept across the passes of this frame and handed to react by reference. Were
    // kMaxFailureRetries 2, two failures would be retried and the third would stop the transfer;
    // rewrites is limited in the same way.
    int failures = 0;   // rounds of tries answered "failure"
    int tries = 0;      // write tries in this round
    int rewrites = 0;   // writes that read back otherwise, or reads that disagreed
    bool held = false;  // m_data holds the frame, read before the card was made sure of
    std::optional<PendingWrite> pending;
    for (;;) {
        bool accepted = false;
        bool unreadable = false;
        if (m_doubt) {
            // The pending write goes along, because after a failed try the frame may hold either
            // the old content or the new.
            const Confirm c = confirm(noCardTextId, pending);
            if (c == Confirm::Stop)
                return FrameVerdict::Stop;
            unreadable = c == Confirm::Unreadable;
            if (!unreadable) {
                m_doubt = false;
                // The frame was read while the doubt stood, and the card has now proved to be the
                // same one, so the bytes kept in m_data count and no second read is needed.
                if (held) {
                    m_identity.learn(frame, m_data);
                    return FrameVerdict::Go;
                }
            }
        }
        if (unreadable) {
            // The card could not be made sure of: the answer of that read decides.
        } else if (!writeData) {
            accepted = reader.ReadFrame(frame);
            // Success after more than one attempt is doubted too: the card may have been changed
            // between the attempts.
            if (!accepted || reader.lastFrameAttempts() > 1)
                doubt();
            if (accepted) {
                const ConstBytes got = reader.AnswerData().first(size);
                m_data.assign(got.begin(), got.end());
                if (!m_identity.agrees(frame, m_data)) {
                    // The card holds something else where the operation knows its card: it is
                    // made sure of, and read again.
                    doubt();
                    if (++rewrites > kMaxFailureRetries) {
                        tellFailures(frame);
                        return FrameVerdict::Stop;
                    }
                    continue;
                }
                // Bytes read under a doubt are not learned or returned yet; the next pass confirms
                // the card first.
                held = m_doubt;
                if (held)
                    continue;
            }
        } else {
            const ConstBytes data = writeData->first(size);
            pending = PendingWrite{frame, data};
            // One attempt per call, so that the card is made sure of between attempts instead of
            // the reader repeating the write on whatever card is in. The loop counts the attempts
            // itself.
            accepted = reader.WriteFrame(frame, data, 1);
            if (!accepted) {
                doubt();
                const Byte code = lastAnswerCode(reader);
                // With no card in, more tries are pointless and react is called at once. Other
                // codes are retried without a question: were kFrameWriteAttempts 3, the first two
                // failures would continue and the third would reach react.
                if (code != protocol::kStatusNoCard && code != protocol::kStatusNoCardToo &&
                    ++tries < Reader::kFrameWriteAttempts)
                    continue;
                tries = 0;
            } else if (m_rules.verifyWrites) {
                const std::uint32_t start = clock.tickMs();
                accepted = reader.ReadFrame(frame);
                m_verifyMs += clock.tickMs() - start;
                if (!accepted || reader.lastFrameAttempts() > 1)
                    doubt();
                if (accepted) {
                    const ConstBytes back = reader.AnswerData().first(size);
                    if (!std::equal(data.begin(), data.end(), back.begin())) {
                        if (++rewrites > kMaxFailureRetries) {
                            report(protocol::kStatusFailure);
                            tellNotKept(frame);
                            return FrameVerdict::Stop;
                        }
                        continue;
                    }
                    // Read back after a failed try: the card is made sure of and the frame
                    // written once more.
                    if (m_doubt)
                        continue;
                }
            }
            if (accepted) {
                m_identity.learn(frame, data);
                m_data.assign(data.begin(), data.end());
            }
        }
        if (accepted) {
            if (m_rules.reportReady)
                report(status::kCardReady);
            if (!writeData)
                m_identity.learn(frame, m_data);
            return FrameVerdict::Go;
        }
        // After an unreadable confirm nothing was written in this pass, so a read error is told as
        // one even during a write.
        if (react(frame, lastAnswerCode(reader), failures, noCardTextId,
                  writeData && !unreadable) == Step::Stop)
            return FrameVerdict::Stop;
    }
}

// What the user is asked about a frame that did not go through. Redo: try again (the card is
// made sure of first); Stop: the transfer stops.
FrameCheck::Step FrameCheck::react(std::uint16_t frame, Byte code, int& failures,
                                   int noCardTextId, bool writing) {
    Reader& reader = m_context.reader;
    // Each failure raises the doubt, so a Redo makes run confirm the card before it touches the
    // frame again. Without it a write could go to another card put in while the question was open.
    doubt();
    bool go = true;
    switch (code) {
    case protocol::kStatusUnformatted:
        report(m_rules.unformattedReport);
        // Without a format to run, accepting cannot change the card: it stops like Cancel.
        if (ask(m_context.user, unformattedQuestionText(reader), Buttons::OkCancel,
                MessageIcon::Error) == Answer::Ok &&
            m_reformat) {
            m_reformat();
            m_lastReport = -1;
            m_identity.clear(); // the card has just been formatted: it is known anew
        } else {
            go = false;
        }
        break;
    case protocol::kStatusFailure:
        // Retried without a question until the limit, then told once. The count is not reset by
        // other kinds of failure in between, so it covers all passes of the frame.
        if (failures >= kMaxFailureRetries) {
            tellFailures(frame);
            return Step::Stop;
        }
        ++failures;
        break;
    case protocol::kStatusNoCard:
        report(status::kCardNotInserted);
        if (ask(m_context.user, noCardTextId, Buttons::RetryCancel, MessageIcon::Error) !=
            Answer::Retry) {
            return Step::Stop;
        }
        break;
    case protocol::kStatusReadError:
        report(status::kCardNotRecognized);
        go = ask(m_context.user, writing ? str::kWriteError : str::kReadError, Buttons::RetryCancel,
                 MessageIcon::Error) == Answer::Retry;
        break;
    case protocol::kStatusNoCardToo:
        report(kReportNewCard);
        go = ask(m_context.user, str::kNewCardEmpty, Buttons::RetryCancel, MessageIcon::Error) ==
             Answer::Retry;
        break;
    default:
        // No answer, no accepted answer, or an answer that did not carry the frame: the reader
        // is asked again only when the user says so. A card that is in the reader and ready
        // is told apart from a reader that does not answer at all.
        if (isReadyCode(reader.GetStatus())) {
            report(status::kCardReady);
            go = ask(m_context.user,
                     str::format(reader.isPlayStation() ? str::kCardDoesNotAnswerFrame
                                                        : str::kCardDoesNotAnswerPage,
                                 std::to_string(frame)),
                     Buttons::RetryCancel, MessageIcon::Error) == Answer::Retry;
        } else {
            report(status::kReaderNotFound);
            go = ask(m_context.user, str::kReaderNotFound, Buttons::RetryCancel,
                     MessageIcon::Error) == Answer::Retry;
        }
        break;
    }
    if (!go) {
        return Step::Stop;
    }
    return Step::Redo;
}

} // namespace ombrel::ops
