#pragma once
// The user as the command-line tool meets them: message boxes are printed to standard error
// with their exact text; a question is answered "go ahead" with --yes, else asked on the
// terminal when there is one, else answered with its negative button, so that a script never
// formats or overwrites by accident.
#include "platform/UserInteraction.h"
#include <iosfwd>

namespace ombrel::cli {

struct TerminalUserSetup {
    std::istream* terminalInput = nullptr; // null when standard input is not a terminal
    bool assumeYes = false;
    bool verbose = false;       // status reports are printed too
    bool errIsTerminal = false; // progress is drawn in place
};

class TerminalUser : public UserInteraction {
public:
    TerminalUser(std::ostream& err, const TerminalUserSetup& setup);

    Answer showMessage(const Message& message) override;
    void reportStatus(int code) override;
    void pumpOneEvent() override {}
    void pumpEvents() override {}
    void setBusyCursor(bool) override {}
    void setProgress(int value, int maximum) override;

private:
    Answer ask(Buttons buttons);

    std::ostream& m_err;
    TerminalUserSetup m_setup;
    bool m_progressShown = false;
};

} // namespace ombrel::cli
