/*
 * Settles each message along one path: a Retry/Cancel under --yes goes whole to RetryWait, a plain
 * Ok returns at once, and other questions get the positive answer, a typed reply through ask(), or
 * the negative answer. setProgress() feeds both helpers, since a changed value also tells
 * RetryWait that the operation moved on. watchReader() has to be called before a question can wait
 * for a card.
 */
#include "app/cli/TerminalUser.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace ombrel::cli {

namespace {

// Unparsable replies to a question before it counts as declined.
constexpr int kMaxReplies = 5;

// The order here is the order of the prompt and of the matching in ask().
std::vector<Answer> choices(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// Relies on the string table holding the names in the order of the Answer values, from
// kAnswerNameFirst on.
std::string answerName(Answer a) {
    return std::string(str::text(str::kAnswerNameFirst + int(a)));
}

std::string lower(std::string s) {
    // tolower() is undefined for negative values other than EOF, which a plain char beyond ASCII
    // can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

TerminalUser::TerminalUser(std::ostream& err, const TerminalUserSetup& setup)
    : m_err(err), m_setup(setup), m_wait(err, setup.waitSeconds), m_progress(err, setup.operation) {
}

void TerminalUser::watchReader(Reader& reader, Clock& clock) {
    m_wait.watch(reader, clock);
    m_progress.setClock(clock);
}

Answer TerminalUser::showMessage(const Message& message) {
    m_progress.interrupt();
    // Decided before the text is printed: RetryWait prints the question itself, once per stretch,
    // and printing it here would repeat it at every retry.
    if (m_setup.assumeYes && message.buttons == Buttons::RetryCancel)
        return m_wait.answer(message);
    m_err << message.text << '\n';
    if (!message.details.empty())
        m_err << message.details << '\n';
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    Answer answer;
    if (m_setup.assumeYes)
        answer = positiveAnswer(message.buttons);
    else if (m_setup.terminalInput)
        return ask(message.buttons);
    else
        answer = negativeAnswer(message.buttons);
    m_err << "> " << answerName(answer) << '\n';
    return answer;
}

Answer TerminalUser::ask(Buttons buttons) {
    const std::vector<Answer> options = choices(buttons);
    std::string prompt = "[";
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Appended piece by piece: GCC 12 misreads a string built by prepending to a temporary
        // as an overlapping copy (-Wrestrict) when optimising.
        if (i)
            prompt += '/';
        prompt += answerName(options[i]);
    }
    prompt += "]? ";
    for (int reply = 0; reply < kMaxReplies; ++reply) {
        m_err << prompt << std::flush;
        std::string line;
        // At the end of input no further reply can come, so the question is declined without using
        // up the tries.
        if (!std::getline(*m_setup.terminalInput, line))
            break;
        line = lower(line);
        for (Answer a : options) {
            std::string name = lower(answerName(a));
            // An empty line matches nothing and costs one try; a single letter picks the first
            // option that starts with it.
            if (!line.empty() && (line == name || line == name.substr(0, 1)))
                return a;
        }
    }
    return negativeAnswer(buttons);
}

void TerminalUser::reportStatus(int code) {
    if (m_setup.verbose)
        m_err << str::format(str::kStatusBarReport, str::statusText(code)) << '\n';
}

void TerminalUser::setProgress(int value, int maximum) {
    // A step forward ends a stretch of waiting for the card.
    if (value != m_lastProgress)
        m_wait.progressed();
    // It starts at -1, so a first report of 0 already counts as a change; a repeated value leaves
    // the stretch running.
    m_lastProgress = value;
    if (m_setup.errIsTerminal)
        m_progress.show(value, maximum);
}

} // namespace ombrel::cli
