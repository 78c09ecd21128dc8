#pragma once
// E-mail programs on this desktop: looked up on the search path, started as a program with its
// arguments (never through a shell), and mailto: handed to the desktop's default mail program.
#include "platform/MailPrograms.h"

namespace ombrel {

class DesktopMailPrograms : public MailPrograms {
public:
    std::string findProgram(std::string_view name) override;
    [[nodiscard]] bool startCommand(std::string_view commandLine) override;
    [[nodiscard]] bool openUrl(std::string_view url) override;
};

} // namespace ombrel
