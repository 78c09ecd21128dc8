#include "app/gui/Program.h"
#include "app/CommandLineFile.h"
#include "app/VirtualReaderSetup.h"
#include "app/gui/AppCommands.h"
#include "reader/PortList.h"
#include "reader/QtPortEnumerator.h"
#include "reader/QtSerialLine.h"
#include "ui/MainWindow.h"
#include "vreader/InProcessLine.h"
#include "vreader/VirtualClock.h"
#include "vreader/VirtualReader.h"
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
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
                return "only one file may be given";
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
                return "unknown option " + arg;
        }
    }
    return std::nullopt;
}

const char* programUsage() {
    return "usage: ombrel [--port DEVICE]... [--virtual[=IMAGE]] [FILE]\n"
           "  --port DEVICE     the serial port standing for COM1, COM2, ... (repeatable)\n"
           "  --virtual[=IMAGE] a virtual reader with the demo card, or with the card of IMAGE\n"
           "  FILE              a .GME or .N64 database file to make current\n";
}

Program::Program(const ProgramOptions& options, SettingsStore& settings, QString dataFolderBase)
    : m_options(options), m_settings(settings), m_dataFolderBase(std::move(dataFolderBase)),
      m_clock(options.virtualReader ? std::unique_ptr<Clock>(new vreader::VirtualClock)
                                    : std::unique_ptr<Clock>(new SystemClock)),
      m_line(options.virtualReader ? std::unique_ptr<SerialLine>(new vreader::InProcessLine(
                                         static_cast<vreader::VirtualClock&>(*m_clock)))
                                   : std::unique_ptr<SerialLine>(new QtSerialLine)),
      m_reader(*m_line, *m_clock, std::random_device{}()), m_work(m_reader, m_user) {}

Program::~Program() {
    m_commands.reset();
    // The window's command bar switches the reader off and closes the port as it goes.
    m_window.reset();
    if (m_reader.link().isOpen()) {
        if (m_reader.readerState() == ReaderState::Found)
            m_reader.SetOnOff(0);
        m_reader.link().ClosePort();
    }
}

bool Program::choosePorts(std::string& error) {
    std::vector<std::string> ports;
    if (m_options.virtualReader) {
        m_virtual = makeVirtualReader(m_options.virtualImage, error);
        if (!m_virtual)
            return false;
        static_cast<vreader::InProcessLine&>(*m_line).attach(vreader::InProcessLine::kDefaultPort,
                                                             *m_virtual);
        ports = {vreader::InProcessLine::kDefaultPort};
    } else {
        ports = resolvePorts(m_options.ports, m_settings.getStringList(settings::kPorts),
                             systemSerialPorts());
    }
    m_reader.link().setPorts(ports);
    return true;
}

bool Program::start(std::string& error) {
    if (!choosePorts(error))
        return false;
    const QString base = m_dataFolderBase.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : m_dataFolderBase;
    createDataFolders(base.toStdString());
    takeCommandLineFile(m_settings, m_options.file.toStdString());

    m_window = std::make_unique<ui::MainWindow>(m_user, m_settings, m_work, m_reader);
    m_commands = std::make_unique<AppCommands>(*m_window, m_work, m_user);
    m_window->setApplicationCommands([this](int id) { m_commands->run(id); });
    m_window->show();

    // Display-depth check: icons stand still on displays of 256 colours or fewer.
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_lowColourDisplay = screen && screen->depth() <= kLowColourDepth;
    m_window->setLowColourDisplay(m_lowColourDisplay);
    return true;
}

} // namespace ombrel::app
