#pragma once
// The commands of the tool. Each lives in a file of its own (Command<Name>.cpp) and has one
// line in the table of CommandTable.cpp.
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::cli {

class CliSession;

using CommandFunction = int (*)(CliSession& session, const std::vector<std::string>& arguments);

inline constexpr int kArgumentsChecked = -1;

struct CliCommand {
    const char* name;
    const char* argumentNames; // for the usage text, e.g. "FILE"; "[NAME]" may be left out
    int argumentCount;         // those that must be given; kArgumentsChecked: the command checks
    int summary;               // string id of the usage text's summary
    CommandFunction run;
};

std::span<const CliCommand> commands();
const CliCommand* findCommand(const std::string& name);
// The arguments that may follow the required ones: those the usage text puts in brackets.
int optionalArgumentCount(const CliCommand& command);
std::string usageText();
// Tells the reason and the usage text on err; returns the usage error's exit status.
int usageError(std::ostream& err, std::string_view reason);

} // namespace ombrel::cli
