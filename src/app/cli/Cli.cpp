/*
 * Takes one command from its arguments to an exit status. The option, command name and argument
 * count checks come first, so a usage error found here returns before a session exists. After that
 * the user and the session are built, interrupted changes are told, and the command's own return
 * value becomes the exit status.
 */
#include "app/cli/Cli.h"
#include "app/cli/CliSession.h"
#include "app/cli/CommandTable.h"
#include "app/cli/TerminalUser.h"
#include "history/Undo.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include <ostream>

namespace ombrel::cli {

int runCli(const std::vector<std::string>& arguments, const CliTerminal& terminal,
           const SettingsStore& settings, const VirtualReaderHook& virtualReaderHook) {
    CliOptions options;
    if (auto problem = parseOptions(arguments, options))
        return usageError(terminal.err, *problem);
    // Tested before the command name, so that help works without one.
    if (options.help) {
        terminal.out << usageText();
        return kExitDone;
    }
    if (options.command.empty())
        return usageError(terminal.err, str::text(str::kCliNoCommand));
    const CliCommand* command = findCommand(options.command);
    if (!command)
        return usageError(terminal.err, str::format(str::kCliUnknownCommand, options.command));
    const int given = int(options.arguments.size());
    // With argumentCount 1 and one optional argument, 1 or 2 are accepted and 0 or 3 are a usage
    // error; kArgumentsChecked skips this test.
    if (command->argumentCount != kArgumentsChecked &&
        (given < command->argumentCount ||
         given > command->argumentCount + optionalArgumentCount(*command)))
        return usageError(terminal.err, str::format(str::kCliWrongArgumentCount, options.command));

    TerminalUser user(terminal.err, TerminalUserSetup{terminal.input, options.assumeYes,
                                                      options.verbose, terminal.errIsTerminal,
                                                      options.waitSeconds, options.command});
    CliSession session(options, terminal.out, terminal.err, user, settings, terminal.dataFolder);
    session.setVirtualReaderHook(virtualReaderHook);
    // A change left begun (the program killed) or stopped (a card pulled, Cancel) is told once.
    for (const history::HistoryRecord& record : session.history().interrupted())
        terminal.err << history::interruptedText(record) << '\n';
    // The session is built with the user, so the user can get the session's reader and clock only
    // afterwards, and before the command runs.
    user.watchReader(session.reader(), session.clock());
    return command->run(session, options.arguments);
}

} // namespace ombrel::cli
