#pragma once
// The running program: the settings, the reader (a real port or the in-process virtual reader)
// on the operation worker's thread, the main window and the application's commands, brought up in
// start-up's order and released in reverse: the window goes first, then the worker switches the
// reader off and closes its port on its own thread.
#include "app/QtUiDispatcher.h"
#include "app/ReaderOptions.h"
#include "history/RecordingFileStore.h"
#include "history/SqliteHistoryStore.h"
#include "ops/OperationWorker.h"
#include "platform/QtFileStore.h"
#include "platform/SettingsStore.h"
#include "reader/QtPortProbe.h"
#include "ui/WindowUserInteraction.h"
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

namespace ombrel::ui {
class MainWindow;
}

namespace ombrel::vreader {
class VirtualReader;
class InProcessLine;
} // namespace ombrel::vreader

namespace ombrel::ui {
class HistoryCommands;
} // namespace ombrel::ui

namespace ombrel::app {

class AppCommands;
class WindowDialogs;

// The command line of ombrel: [--port DEVICE]... [--virtual[=IMAGE]] [FILE]
struct ProgramOptions : ReaderOptions {
    QString file; // a .GME or .N64 file to make current
    bool help = false;
};

// Parses the arguments after the program name; the reason when they are not usable.
std::optional<std::string> parseProgramOptions(const std::vector<std::string>& args,
                                               ProgramOptions& options);
// The usage text of --help.
std::string_view programUsage();

class Program {
public:
    // settings: the user's profile (tests: a file of their own). dataFolderBase: where the data
    // folders are made (empty: the user's application data folder).
    Program(const ProgramOptions& options, SettingsStore& settings, QString dataFolderBase = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Takes the file argument, shows the window and checks the display depth. False when the
    // reader cannot be served (the virtual reader's image is not usable); error says why.
    bool start(std::string& error);

    ui::WindowUserInteraction& user() { return m_user; }
    ui::MainWindow& window() { return *m_window; }
    AppCommands& commands() { return *m_commands; }
    WindowDialogs& dialogs() { return *m_dialogs; }
    // Where every job on the reader runs.
    ops::OperationWorker& worker() { return *m_worker; }
    ops::ReaderWork& work() { return *m_worker; }
    // The virtual reader of --virtual (none without).
    vreader::VirtualReader* virtualReader() { return m_virtual.get(); }

private:
    bool choosePorts(std::string& error);

    ProgramOptions m_options;
    SettingsStore& m_settings;
    QString m_dataFolderBase;
    ui::WindowUserInteraction m_user;
    QtFileStore m_disk;
    // Made at start, in the data folder: every change to a database file is recorded first.
    std::unique_ptr<history::SqliteHistoryStore> m_history;
    std::unique_ptr<history::RecordingFileStore> m_files;
    ui::HistoryCommands* m_historyCommands = nullptr; // a child of the window's Edit menu
    std::unique_ptr<vreader::VirtualReader> m_virtual;
    // With --virtual the line talks to the virtual reader in-process, on virtual time.
    vreader::InProcessLine* m_virtualLine = nullptr;
    QtUiDispatcher m_dispatcher;
    // Asked on the worker's thread why the ports of a search that found nothing failed.
    QtPortProbe m_probe;
    std::unique_ptr<ops::OperationWorker> m_worker;
    std::unique_ptr<ui::MainWindow> m_window;
    std::unique_ptr<AppCommands> m_commands;
    std::unique_ptr<WindowDialogs> m_dialogs;
};

} // namespace ombrel::app
