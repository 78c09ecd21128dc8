#include "ops/FrameCheck.h"
#include "reader/Protocol.h"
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

Byte lastAnswerCode(const Reader& reader) {
    const ReaderLink& link = reader.link();
    return link.hasAnswerMarks() ? link.at(protocol::kAnswerCodeOffset) : Byte(0);
}

bool readFingerprint(Reader& reader, Fingerprint& out) {
    out.fill(0);
    if (!reader.ReadFrame(1))
        return false;
    const ConstBytes data = reader.AnswerData();
    std::copy_n(data.begin(), std::min(out.size(), data.size()), out.begin());
    return true;
}

Byte CheckCardStatus(OperationContext& context, const ReformatHook& reformat) {
    Reader& reader = context.reader;
    UserInteraction& user = context.user;
    const Byte s = reader.GetStatus();
    switch (s) {
    case protocol::kStatusUnformatted:
        user.reportStatus(reader.isPlayStation() ? status::kCardNotFormatted
                                                 : status::kCardNotRecognized);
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

FrameCheck::FrameCheck(OperationContext& context, Rules rules, const Fingerprint& fingerprint,
                       ReformatHook reformat)
    : m_context(context), m_rules(rules), m_fingerprint(fingerprint),
      m_reformat(std::move(reformat)) {}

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

FrameVerdict FrameCheck::run(std::uint16_t frame, const std::function<bool()>& transfer,
                             int noCardTextId) {
    Reader& reader = m_context.reader;
    m_stopReason = StopReason::None;
    bool accepted = transfer();
    Byte code = lastAnswerCode(reader);
    int failures = 0;
    for (;;) {
        if (accepted) {
            if (m_rules.reportReady && isReadyCode(code))
                report(status::kCardReady);
            return FrameVerdict::Go;
        }
        Step step = Step::Redo;
        switch (code) {
        case protocol::kStatusUnformatted:
            report(m_rules.unformattedReport);
            // Without a format to run, accepting cannot change the card: it stops like Cancel.
            if (ask(m_context.user, unformattedQuestionText(reader), Buttons::OkCancel,
                    MessageIcon::Error) == Answer::Ok &&
                m_reformat) {
                m_reformat();
                m_lastReport = -1;
            } else {
                step = Step::Stop;
            }
            break;
        case protocol::kStatusFailure:
            if (failures >= kMaxFailureRetries) {
                m_stopReason = StopReason::Failures;
                tellFailures(frame);
                return FrameVerdict::Stop;
            }
            ++failures;
            break;
        case protocol::kStatusNoCard:
            step = noCard(noCardTextId, accepted, code);
            if (step == Step::LookAgain)
                continue; // the answer of the test read of frame 1
            if (step == Step::Stop) {
                m_stopReason = StopReason::NoCard;
                return FrameVerdict::Stop;
            }
            break;
        case protocol::kStatusReadError:
            report(status::kCardNotRecognized);
            if (ask(m_context.user, str::kReadError, Buttons::RetryCancel, MessageIcon::Error) !=
                Answer::Retry)
                step = Step::Stop;
            break;
        case protocol::kStatusNoCardToo:
            report(kReportNewCard);
            if (ask(m_context.user, str::kNewCardEmpty, Buttons::RetryCancel, MessageIcon::Error) !=
                Answer::Retry)
                step = Step::Stop;
            break;
        default:
            // No answer, no accepted answer, or an answer that did not carry the frame: the
            // reader is asked again only when the user says so.
            report(status::kReaderNotFound);
            if (ask(m_context.user, str::kReaderNotFound, Buttons::RetryCancel,
                    MessageIcon::Error) != Answer::Retry)
                step = Step::Stop;
            break;
        }
        if (step == Step::Stop) {
            m_stopReason = StopReason::UserStopped;
            return FrameVerdict::Stop;
        }
        accepted = transfer();
        code = lastAnswerCode(reader);
    }
}

// The no-card prompt and, once a card answers again, the same-card test. LookAgain: the card
// still does not answer, react to the answer left in accepted/code. Redo: the same card is back,
// do the frame again. Stop: the user cancelled.
FrameCheck::Step FrameCheck::noCard(int noCardTextId, bool& accepted, Byte& code) {
    Reader& reader = m_context.reader;
    report(status::kCardNotInserted);
    if (ask(m_context.user, noCardTextId, Buttons::RetryCancel, MessageIcon::Error) !=
        Answer::Retry)
        return Step::Stop;
    accepted = reader.ReadFrame(1);
    code = lastAnswerCode(reader);
    if (!accepted)
        return Step::LookAgain;
    for (;;) {
        Fingerprint current;
        if (readFingerprint(reader, current) && current == m_fingerprint) {
            report(status::kCardReady);
            return Step::Redo;
        }
        // A card is in, only not the one the transfer began on.
        report(kReportNewCard);
        if (ask(m_context.user, str::kInsertSameCard, Buttons::RetryCancel, MessageIcon::Error) !=
            Answer::Retry)
            return Step::Stop;
    }
}

} // namespace ombrel::ops
