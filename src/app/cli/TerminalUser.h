#pragma once
// The user as the command-line tool meets them: message boxes are printed to standard error
// with their exact text; a question is answered "go ahead" with --yes, else asked on the
// terminal when there is one, else answered with its negative button, so that a script never
// formats or overwrites by accident. Under --yes a Retry/Cancel question waits for the card for
// at most --wait seconds of the operation (RetryWait); progress is one line rewritten in place
// when standard error is a terminal.
#include "app/cli/ProgressLine.h"
#include "app/cli/RetryWait.h"
#include "platform/UserInteraction.h"
#include <iosfwd>
#include <string>

namespace ombrel::cli {

struct TerminalUserSetup {
    std::istream* terminalInput = nullptr; // null when standard input is not a terminal
    bool assumeYes = false;
    bool verbose = false;       // status reports are printed too
    bool errIsTerminal = false; // progress is drawn in place
    int waitSeconds = 30;       // --wait: how long --yes keeps answering Retry
    std::string operation = {}; // the command's name, at the head of the progress line
};

class TerminalUser : public UserInteraction {
public:
    TerminalUser(std::ostream& err, const TerminalUserSetup& setup);

    Answer showMessage(const Message& message) override;
    void reportStatus(int code) override;
    void setBusyCursor(bool) override {}
    void setProgress(int value, int maximum) override;

    // The reader that a Retry under --yes waits for, and the clock its commands run on.
    void watchReader(Reader& reader, Clock& clock);

private:
    Answer ask(Buttons buttons);

    std::ostream& m_err;
    TerminalUserSetup m_setup;
    RetryWait m_wait;
    ProgressLine m_progress;
    int m_lastProgress = -1;
};

} // namespace ombrel::cli
