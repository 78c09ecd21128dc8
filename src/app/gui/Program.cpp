#include "app/gui/Program.h"
#include "app/VirtualReaderSetup.h"
#include "app/gui/AppCommands.h"
#include "app/gui/WindowDialogs.h"
#include "ops/CommandLineFile.h"
#include "ops/FrameCheck.h"
#include "reader/PortList.h"
#include "reader/QtPortEnumerator.h"
#include "reader/QtSerialLine.h"
#include "res/CliTexts.h"
#include "res/HistoryTexts.h"
#include "res/SaveTransferTexts.h"
#include "res/StringTable.h"
#include "ui/Artwork.h"
#include "ui/CardPanel.h"
#include "ui/HistoryCommands.h"
#include "ui/MainWindow.h"
#include "ui/SaveTransfers.h"
#include "vreader/InProcessLine.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <random>

namespace ombrel::app {

namespace {

// Displays of this many bits per pixel or fewer show the icons still.
constexpr int kLowColourDepth = 8;

} // namespace

std::optional<std::string> parseProgramOptions(const std::vector<std::string>& args,
                                               ProgramOptions& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (!options.file.isEmpty())
                return std::string(str::text(str::kProgramOneFile));
            options.file = QString::fromStdString(arg);
            continue;
        }
        std::string error;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            const OptionTaken taken = takeReaderOption(args, i, options, error);
            if (taken == OptionTaken::Failed)
                return error;
            if (taken == OptionTaken::No)
                return str::format(str::kUnknownOption, arg);
        }
    }
    return std::nullopt;
}

std::string_view programUsage() {
    return str::text(str::kProgramUsage);
}

Program::Program(const ProgramOptions& options, SettingsStore& settings, QString dataFolderBase)
    : m_options(options), m_settings(settings), m_dataFolderBase(std::move(dataFolderBase)) {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SerialLine> line;
    if (options.virtualReader) {
        auto virtualClock = std::make_unique<vreader::VirtualClock>();
        auto virtualLine = std::make_unique<vreader::InProcessLine>(*virtualClock);
        // Moving the unique_ptrs below does not move the objects, so this pointer, and the clock
        // that the line was built with, stay valid once the worker owns both.
        m_virtualLine = virtualLine.get();
        clock = std::move(virtualClock);
        line = std::move(virtualLine);
    } else {
        clock = std::make_unique<SystemClock>();
        line = std::make_unique<QtSerialLine>();
    }
    // m_dispatcher and m_user are declared before m_worker, so they are constructed before it and
    // outlive it.
    m_worker = std::make_unique<ops::OperationWorker>(std::move(line), std::move(clock),
                                                      std::random_device{}(), m_dispatcher, m_user);
}

Program::~Program() {
    // The dialogs and commands hold references to the window and the worker, so they go first.
    // After a failed start() these pointers are null and the resets do nothing; the worker exists
    // in either case.
    m_dialogs.reset();
    m_commands.reset();
    // The worker ends what runs (a question still open is answered with its negative button),
    // switches the reader off and closes the port before the window and its panels go.
    m_worker->stop();
    m_window.reset();
}

bool Program::choosePorts(std::string& error) {
    std::vector<std::string> ports;
    if (m_options.virtualReader) {
        m_virtual = makeVirtualReader(m_options.virtualImage, error);
        if (!m_virtual)
            return false;
        // The worker has not used its line yet: nothing has been started on it.
        m_virtualLine->attach(vreader::InProcessLine::kDefaultPort, *m_virtual);
        ports = {vreader::InProcessLine::kDefaultPort};
    } else {
        ports = resolvePorts(m_options.ports, m_settings.getStringList(settings::kPorts),
                             systemSerialPorts());
    }
    m_worker->setPorts(ports, m_options.virtualReader ? nullptr : &m_probe);
    return true;
}

bool Program::start(std::string& error) {
    if (!choosePorts(error))
        return false;
    const QString base = m_dataFolderBase.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : m_dataFolderBase;
    const std::optional<FileError> folderMissing =
        ops::createDataFolders(m_disk, base.toStdString());
    // The window lists whichever database file is current then; a file of another kind changes
    // nothing.
    [[maybe_unused]] const bool taken =
        ops::takeCommandLineFile(m_settings, m_options.file.toStdString());

    // Every window of the program, the main window first, shows the program icon.
    QApplication::setWindowIcon(ui::programIcon());
    m_history =
        std::make_unique<history::SqliteHistoryStore>(history::historyFile(base.toStdString()));
    m_history->setSizeCap(history::sizeCapOf(m_settings));
    m_files = std::make_unique<history::RecordingFileStore>(
        m_disk, *m_history, m_settings.getInt(settings::kHistoryOptional, 0) != 0);
    // A commit on the worker or in the window: the warning is shown once the window is free.
    m_files->setNotices([this](const std::string& notice) {
        m_dispatcher.post(
            [this, notice] { ops::ask(m_user, notice, Buttons::Ok, MessageIcon::Warning); });
    });
    m_window =
        std::make_unique<ui::MainWindow>(m_user, m_settings, *m_worker, *m_files, m_history.get());
    m_commands = std::make_unique<AppCommands>(*m_window, *m_worker, m_user);
    m_dialogs = std::make_unique<WindowDialogs>(*m_window, *m_worker, m_settings, m_user, *m_files,
                                                m_history.get());
    m_commands->setDialogOpener(
        [this](int id, const QString& file) { m_dialogs->open(id, file); });
    m_historyCommands = new ui::HistoryCommands(
        m_window->editMenu(), *m_worker, m_user, *m_history, m_disk,
        m_settings.getInt(settings::kHistoryOptional, 0) != 0, m_window->fileChooser(),
        m_window.get(), [this] {
            m_window->cardPanel()->Refresh();
            m_window->listDatabaseFileAgain();
        });
    m_historyCommands->setCardPage([this] { return m_window->cardPage(); });
    // The history's settings, edited in the window, hold from the next change on.
    m_historyCommands->setSettings(m_settings, [this] {
        const bool goOn = m_settings.getInt(settings::kHistoryOptional, 0) != 0;
        m_files->setGoOnWithoutHistory(goOn);
        m_window->saveTransfers().setGoOnWithoutHistory(goOn);
        m_history->setSizeCap(history::sizeCapOf(m_settings));
    });
    m_window->setApplicationCommands([this](int id) { m_commands->run(id); });
    m_window->setRestoreFrom([this](const QString& file) { m_commands->restoreFrom(file); });
    m_worker->setBusyListener([this](bool busy) { m_window->setReaderBusy(busy); });
    // A change left begun or stopped on a card that comes in is offered once it is listed.
    m_window->cardPanel()->setCardInserted(
        [commands = m_historyCommands](const ops::CardRefresh::InsertedCard& card) {
            QTimer::singleShot(0, commands,
                               [commands, card] { commands->offerInterruptedOn(card); });
        });
    m_window->show();
    if (folderMissing)
        ops::ask(m_user, str::format(str::kDataFolderNotMade, folderMissing->path.string()),
                 Buttons::Ok, MessageIcon::Warning);
    // Told now, not first at the change it refuses.
    if (!m_history->isOpen())
        ops::ask(m_user, str::format(str::kHistoryUnavailable, m_history->problem()), Buttons::Ok,
                 MessageIcon::Warning);
    // A change left begun or stopped is told and offered for undo once the card panel took its
    // first reading: an undo on the card needs the reader found.
    auto offered = std::make_shared<QMetaObject::Connection>();
    *offered = QObject::connect(m_window->cardPanel(), &ui::CardPanel::stateTaken,
                                m_historyCommands, [commands = m_historyCommands, offered] {
                                    QObject::disconnect(*offered);
                                    QTimer::singleShot(0, commands,
                                                       [commands] { commands->offerInterrupted(); });
                                });

    // Display-depth check: icons stand still on displays of 256 colours or fewer.
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_window->setLowColourDisplay(screen && screen->depth() <= kLowColourDepth);
    return true;
}

} // namespace ombrel::app
