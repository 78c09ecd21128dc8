// ombrel-cli: the reader and the database files from the command line.
#include "app/cli/Cli.h"
#include "platform/QtSettingsStore.h"
#include <QCoreApplication>
#include <QStandardPaths>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvard");
    QCoreApplication::setApplicationName("Ombrel");
    // The user's settings are read once; the tool never writes them.
    const ombrel::MemorySettings settings = ombrel::QtSettingsStore().snapshot();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const ombrel::cli::CliTerminal terminal{std::cout, std::cerr,
                                            isatty(STDIN_FILENO) ? &std::cin : nullptr,
                                            isatty(STDERR_FILENO) != 0,
                                            QStandardPaths::writableLocation(
                                                QStandardPaths::AppDataLocation)
                                                .toStdString()};
    return ombrel::cli::runCli(arguments, terminal, settings);
}
