// ombrel: the program's window.
#include "app/gui/Program.h"
#include "app/gui/SingleInstance.h"
#include "platform/QtSettingsStore.h"
#include "res/CliTexts.h"
#include "res/StringTable.h"
#include "ui/MainWindow.h"
#include <QApplication>
#include <QFileInfo>
#include <iostream>
#include <string_view>

namespace {

// A message of the program on standard error.
std::string message(std::string_view text) {
    return ombrel::str::format(ombrel::str::kProgramMessage, text);
}

} // namespace

int main(int argc, char** argv) {
    // The usage is printed before the window system is opened, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        // Only an exact match counts, at any position, so help wins even when another argument is
        // invalid.
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << ombrel::app::programUsage();
            return 0;
        }
    }

    // QApplication takes argc by reference and removes the options Qt itself understands, so the
    // parser below sees only what is left.
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Halvard");
    QApplication::setApplicationName("Ombrel");

    ombrel::app::ProgramOptions options;
    if (auto error = ombrel::app::parseProgramOptions(
            std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::cerr << message(*error) << '\n' << ombrel::app::programUsage();
        // Exit code 2 marks a bad command line; failures further down return 1.
        return 2;
    }
    if (options.help) {
        std::cout << ombrel::app::programUsage();
        return 0;
    }

    // A program already running takes over: it comes to the front with our file argument.
    ombrel::app::SingleInstance instance;
    // The path is made absolute here because the running program may have another working
    // directory: "a.mcr" given in /tmp is sent as /tmp/a.mcr. An empty argument stays empty, which
    // the handler below takes as a request to come forward only.
    switch (instance.start(options.file.isEmpty() ? QString()
                                                  : QFileInfo(options.file).absoluteFilePath())) {
    case ombrel::app::SingleInstance::Outcome::HandedOver:
        return 0;
    case ombrel::app::SingleInstance::Outcome::NoAnswer:
        std::cerr << message(ombrel::str::text(ombrel::str::kProgramRunningNoAnswer)) << '\n';
        return 1;
    case ombrel::app::SingleInstance::Outcome::Running:
        // Failing to listen is not fatal: the message is printed and the program starts anyway.
        if (!instance.error().isEmpty())
            std::cerr << message(ombrel::str::format(ombrel::str::kProgramRunsAlone,
                                                     instance.error().toStdString()))
                      << '\n';
        break;
    }

    // Created only once this start is known to be the running program. It is declared before
    // program, which is given a reference to it, so it is destroyed after it.
    ombrel::QtSettingsStore settings;
    ombrel::app::Program program(options, settings);
    std::string error;
    if (!program.start(error)) {
        std::cerr << message(error) << '\n';
        return 1;
    }
    // The window is the connection's context object, so the handler, which holds program by
    // reference, is disconnected when the window is destroyed.
    QObject::connect(&instance, &ombrel::app::SingleInstance::activationRequested,
                     &program.window(), [&program](const QString& file) {
                         program.window().bringToFront();
                         if (!file.isEmpty())
                             program.window().takeCommandLineFile(file);
                     });
    return app.exec();
}
