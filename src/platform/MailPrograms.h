#pragma once
// Finding and starting the e-mail programs of this computer, for the E-mail command's launcher.
// DesktopMailPrograms (platform/desktop) does it on the desktop; tests use a fake.
#include <string>
#include <string_view>

namespace ombrel {

class MailPrograms {
public:
    virtual ~MailPrograms() = default;
    // The full path of a program found on the search path; empty when there is none.
    virtual std::string findProgram(std::string_view name) = 0;
    // Starts a command line without waiting: its first word (quoted when it holds blanks) names
    // the program, the other words are its arguments. No shell reads it. False when the program
    // could not be started.
    [[nodiscard]] virtual bool startCommand(std::string_view commandLine) = 0;
    // Hands a URL to the desktop, which opens it with the user's default program. False when the
    // desktop could not open it.
    [[nodiscard]] virtual bool openUrl(std::string_view url) = 0;
};

} // namespace ombrel
